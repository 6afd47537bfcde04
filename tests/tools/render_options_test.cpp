// The command line of volutrix-render.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/render_options.h"

namespace vx::test {
namespace {

// Checks how a command line becomes a RenderOptions, by calling the parser directly and never
// starting the program. Each test passes just the words after the program's name; the helper puts
// a name in front, because the parser takes its words in the form of main's argc and argv.
// Accepted lines are judged by the fields they fill, refused ones by the message left in error.
// Tables of BadLine hold refused lines, which one parameterized test walks through. Options and
// error belong to the caller, so a test can parse again into the same objects and see what remains
// of an earlier line.
ParseResult parse(std::vector<const char*> args, RenderOptions& options, std::string& error) {
    args.insert(args.begin(), "volutrix-render");
    return parseRenderOptions(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(RenderOptionsTest, DefaultsWithoutOptions) {
    RenderOptions options;
    std::string error;
    ASSERT_EQ(parse({}, options, error), ParseResult::Run);
    EXPECT_EQ(options.clientWidth, 640);
    EXPECT_EQ(options.clientHeight, 480);
    EXPECT_EQ(options.screenWidth, 1920);
    EXPECT_EQ(options.screenHeight, 1080);
    EXPECT_EQ(options.dpiX, 96);
    EXPECT_EQ(options.dpiY, 96);
    EXPECT_EQ(options.cycles, 1);
    // The seed is an optional, so a seed that was not given stays distinct from a seed of 0.
    EXPECT_FALSE(options.seed.has_value());
    EXPECT_TRUE(options.inputs.empty());
    EXPECT_TRUE(options.pngFile.empty());
    EXPECT_FALSE(options.params);
    EXPECT_FALSE(options.failingSite.has_value());
}

TEST(RenderOptionsTest, ReadsEveryOptionAndKeepsTheInputsInOrder) {
    RenderOptions options;
    std::string error;
    // Two --keys with a --command between them must come out as three inputs in that order, so
    // keys and commands share one list. The other options may stand between them without
    // disturbing it.
    ASSERT_EQ(parse({"--keys", "2W", "--client", "800x600", "--command", "300", "--screen", "1024x768",
                     "--dpi", "120,96", "--keys", "q", "--seed", "86400", "--cycles", "0", "--png", "a.png",
                     "--csv", "-", "--obj", "b.obj", "--params", "--fail-allocation", "ladder"},
                    options, error),
              ParseResult::Run)
        << error;
    EXPECT_EQ(options.clientWidth, 800);
    EXPECT_EQ(options.clientHeight, 600);
    EXPECT_EQ(options.screenWidth, 1024);
    EXPECT_EQ(options.screenHeight, 768);
    EXPECT_EQ(options.dpiX, 120);
    EXPECT_EQ(options.dpiY, 96);
    // This has to stop the test on failure, since the lines below index the list up to element 2.
    ASSERT_EQ(options.inputs.size(), 3u);
    EXPECT_EQ(options.inputs[0].kind, RenderInput::Kind::Keys);
    EXPECT_EQ(options.inputs[0].keys, "2W");
    EXPECT_EQ(options.inputs[1].kind, RenderInput::Kind::Command);
    EXPECT_EQ(options.inputs[1].commandId, 300);
    EXPECT_EQ(options.inputs[2].keys, "q");
    // Comparing an optional with a plain value is false when the optional is empty, so this checks
    // both that a seed was read and what it is.
    EXPECT_EQ(options.seed, 86400u);
    EXPECT_EQ(options.cycles, 0);
    EXPECT_EQ(options.pngFile, "a.png");
    EXPECT_EQ(options.csvFile, "-");
    EXPECT_EQ(options.objFile, "b.obj");
    EXPECT_TRUE(options.params);
    EXPECT_EQ(options.failingSite, AllocationSite::LadderArray);
}

TEST(RenderOptionsTest, HelpWinsOverEverythingElse) {
    RenderOptions options;
    std::string error;
    // The help request comes last, after a complete and valid option, and still decides the
    // result.
    EXPECT_EQ(parse({"--png", "x.png", "--help"}, options, error), ParseResult::Help);
    const std::string usage = renderUsage();
    for (const char* option : {"--client", "--screen", "--dpi", "--keys", "--command", "--seed", "--cycles",
                               "--png", "--csv", "--obj", "--params", "--fail-allocation", "--help"}) {
        // A plain search finds the name anywhere, even inside a longer one: "--param" would be
        // found in "--params". The next test looks for real entries.
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

// --help and the parser come from one table: every option the parser takes
// has an entry, and every entry names options the parser takes.
TEST(RenderOptionsTest, HelpHasAnEntryForEveryOptionAndNoOther) {
    const std::string usage = renderUsage();
    const std::vector<std::string> names = renderOptionNames();
    for (const std::string& name : names) {
        // An entry's name opens a line after two spaces, alone or followed by more text, or
        // follows a comma behind another name. The space or newline required after it keeps
        // "--param" from being satisfied by "--params".
        const bool entry = usage.find("\n  " + name + " ") != std::string::npos ||
                           usage.find("\n  " + name + "\n") != std::string::npos ||
                           usage.find(", " + name + " ") != std::string::npos;
        EXPECT_TRUE(entry) << name;
    }
    std::size_t entries = 0;
    // The other direction: walk the lines of the help that start with an option and look each name
    // up in the parser's list.
    for (std::size_t at = usage.find("\n  --"); at != std::string::npos; at = usage.find("\n  --", at + 1)) {
        // Here at is the position of the newline before the entry, so the text starts three
        // characters on. With at = 10 and the next newline at 40, this takes 27 characters,
        // positions 13 to 39. On a last line without a newline the length is huge and substr cuts
        // it at the end.
        const std::string line = usage.substr(at + 3, usage.find('\n', at + 1) - at - 3);
        // One line may describe several options. In "--width X, --step-size X" the first name
        // starts at 0; the next search stops at the comma, position 9, and the step of 2 below
        // moves to the dashes at 11. A ", --" inside an entry's description would be counted as a
        // name too.
        for (std::size_t dash = line.find("--"); dash != std::string::npos; dash = line.find(", --", dash + 1)) {
            if (line[dash] == ',') dash += 2;
            const std::string name = line.substr(dash, line.find_first_of(" ,", dash) - dash);
            EXPECT_TRUE(name == "--help" || std::find(names.begin(), names.end(), name) != names.end()) << name;
            ++entries;
            if (line.find(", --", dash) == std::string::npos) break;
        }
    }
    // The count catches an option described twice, which the lookups above would let pass. The
    // extra one is --help, which the list of names does not hold.
    EXPECT_EQ(entries, names.size() + 1) << "an entry for each, and for --help";
    // Each entry takes the same value form the parser wants.
    RenderOptions options;
    std::string error;
    EXPECT_EQ(parse({"--max-memory"}, options, error), ParseResult::Error);
    EXPECT_EQ(error, "--max-memory needs a value");
    // The help must show a value after --max-memory, which the parser has just demanded, and none
    // after --mtl, which has just refused one. The spaces are part of the match, so a change to
    // the help's column width has to be made here too.
    EXPECT_NE(usage.find("  --max-memory SIZE "), std::string::npos);
    EXPECT_EQ(parse({"--mtl=x"}, options, error), ParseResult::Error);
    EXPECT_EQ(error, "--mtl takes no value");
    EXPECT_NE(usage.find("  --mtl             with --obj"), std::string::npos);
}

// One refused command line, without the program's name, and a piece of text its error must
// contain.
struct BadLine {
    std::vector<const char*> args;
    const char* mentions;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadLine. A failing case then shows its words instead of the bytes of the struct.
void PrintTo(const BadLine& line, std::ostream* os) {
    for (const char* arg : line.args) *os << arg << ' ';
}

// Shared by several instantiations, whose prefixes tell their cases apart in the test names.
class BadOptionTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadOptionTest, IsAnErrorWithOneLineThatNamesIt) {
    RenderOptions options;
    std::string error;
    EXPECT_EQ(parse(GetParam().args, options, error), ParseResult::Error);
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
    // The message carries no newline, not even at its end.
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

// The rows cover unknown names, missing, malformed and empty values, numbers out of range and
// repeated options. Some sit just past a limit: 65536 is one more than 16 bits hold, 4294967296
// one more than 32 bits hold. The last row shows that "--png=a" and "--png b" count as the same
// option given twice.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadOptionTest,
    ::testing::Values(BadLine{{"--frobnicate"}, "--frobnicate"}, BadLine{{"png"}, "png"},
                      BadLine{{"--png"}, "--png"}, BadLine{{"--client", "640"}, "--client"},
                      BadLine{{"--client", "0x480"}, "--client"}, BadLine{{"--client", "640x"}, "--client"},
                      BadLine{{"--client", "640x480x2"}, "--client"},
                      BadLine{{"--client", "40000x480"}, "--client"}, BadLine{{"--client", " 640x480"}, "--client"},
                      BadLine{{"--screen", "axb"}, "--screen"}, BadLine{{"--dpi", "96x96"}, "--dpi"},
                      BadLine{{"--dpi", "96,-1"}, "--dpi"}, BadLine{{"--command", "-1"}, "--command"},
                      BadLine{{"--command", "65536"}, "--command"}, BadLine{{"--command", "3a"}, "--command"},
                      BadLine{{"--cycles", "-2"}, "--cycles"}, BadLine{{"--cycles", ""}, "--cycles"},
                      BadLine{{"--seed", "4294967296"}, "--seed"},
                      BadLine{{"--fail-allocation", "heap"}, "--fail-allocation"},
                      BadLine{{"--csv", ""}, "--csv"}, BadLine{{"--png", "a", "--png", "b"}, "--png"},
                      BadLine{{"--cycles", "1", "--cycles", "2"}, "--cycles"},
                      BadLine{{""}, "unknown option ''"}, BadLine{{"--=3"}, "unknown option '--'"},
                      BadLine{{"--params=yes"}, "--params takes no value"},
                      BadLine{{"--help=x"}, "--help takes no value"},
                      BadLine{{"--cycles=x"}, "bad value for --cycles: 'x'"},
                      BadLine{{"--png=a", "--png", "b"}, "--png given more than once"}));

// A command that opens a dialog of the window is refused, by name or by
// identifier, naming the options that do its work in the tool.
TEST(RenderOptionsTest, ACommandThatOpensADialogNamesTheOptionsThatDoItsWork) {
    struct Case {
        const char* command;
        const char* options;
    };
    // Names are matched without regard to case, and "save picture" and 153 must both lead to
    // --png.
    for (const Case& c : {Case{"custom curve", "use --kappa, --tau and --param"},
                          Case{"Set Values...", "use --steps, --width"}, Case{"open curve", "use --curve"},
                          Case{"save curve as", "use --save-curve"}, Case{"save picture", "use --png"},
                          Case{"153", "use --png -"}, Case{"save animation", "use --gif, --mp4 or --webm"},
                          Case{"155", "use --obj"}}) {
        // Fresh objects for each case, so a message left by the previous one cannot satisfy the
        // checks.
        RenderOptions options;
        std::string error;
        EXPECT_EQ(parse({"--command", c.command}, options, error), ParseResult::Error) << c.command;
        EXPECT_NE(error.find("opens a dialog of the window"), std::string::npos) << c.command << ": " << error;
        EXPECT_NE(error.find(c.options), std::string::npos) << c.command << ": " << error;
    }
    RenderOptions options;
    std::string error;
    // Commands that open no dialog are still accepted by name and by number, and --command may be
    // repeated, unlike --png or --cycles.
    EXPECT_EQ(parse({"--command", "two color", "--command", "102"}, options, error), ParseResult::Run) << error;
}

TEST(RenderOptionsTest, AnEqualsSignJoinsAnOptionToItsValue) {
    RenderOptions options;
    std::string error;
    // Nothing after the equals sign is an empty value, which --csv refuses; the parser does not
    // take the next word instead.
    ASSERT_EQ(parse({"--client=800x600", "--keys=a=b", "--csv=", "--cycles", "3"}, options, error),
              ParseResult::Error);
    EXPECT_NE(error.find("--csv"), std::string::npos) << error;
    ASSERT_EQ(parse({"--client=800x600", "--keys=a=b", "--png=-", "--cycles", "3"}, options, error),
              ParseResult::Run)
        << error;
    EXPECT_EQ(options.clientWidth, 800);
    EXPECT_EQ(options.clientHeight, 600);
    // One input, not two: the --keys of the refused line before it is not carried over. Its value
    // is split off at the first equals sign, so "a=b" keeps its own.
    ASSERT_EQ(options.inputs.size(), 1u);
    EXPECT_EQ(options.inputs[0].keys, "a=b");
    EXPECT_EQ(options.pngFile, "-");
    EXPECT_EQ(options.cycles, 3);
}

}  // namespace
}  // namespace vx::test

namespace vx::test {
namespace {

TEST(ExportOptionsTest, ReadsTheAnimationAndMeshOptions) {
    RenderOptions options;
    std::string error;
    // All these outputs may be asked for together. The client size meets the limits tested further
    // down: 8192 is the largest side allowed and both sides are even, as --mp4 needs.
    ASSERT_EQ(parse({"--gif", "a.gif", "--mp4", "a.mp4", "--webm", "a.webm", "--frames", "64", "--fps", "30",
                     "--stl", "a.stl", "--thickness", "0.05", "--scale", "2.5", "--glb", "a.glb", "--obj", "a.obj",
                     "--mtl", "--client", "8192x4096"},
                    options, error),
              ParseResult::Run)
        << error;
    EXPECT_EQ(options.gifFile, "a.gif");
    EXPECT_EQ(options.mp4File, "a.mp4");
    EXPECT_EQ(options.webmFile, "a.webm");
    EXPECT_EQ(options.frames, 64);
    EXPECT_EQ(options.fps, 30);
    EXPECT_EQ(options.stlFile, "a.stl");
    // Exact equality is meant: 0.05 has no exact double, so the parser must round to the same one
    // as the compiler.
    EXPECT_EQ(options.thickness, 0.05);
    EXPECT_EQ(options.scale, 2.5);
    EXPECT_EQ(options.glbFile, "a.glb");
    EXPECT_TRUE(options.mtl);
    EXPECT_EQ(options.clientWidth, 8192);
}

TEST(ExportOptionsTest, ReadsTheLookTheTurnAndLayFlat) {
    RenderOptions options;
    std::string error;
    ASSERT_EQ(parse({"--background", "black", "--no-outlines", "--gif", "a.gif", "--turn-about", "principal-axis",
                     "--stl", "a.stl", "--lay-flat"},
                    options, error),
              ParseResult::Run)
        << error;
    EXPECT_EQ(options.background, 2);
    EXPECT_TRUE(options.noOutlines);
    EXPECT_TRUE(options.turnAboutPrincipal);
    EXPECT_TRUE(options.layFlat);
    // The same options object is parsed into again, so flags set by the line before must fall back
    // to false.
    ASSERT_EQ(parse({"--background", "classic-green", "--turn-about", "tumble-axis", "--png", "-"}, options, error),
              ParseResult::Run);
    // Zero is a background that was chosen, not the absence of a choice; the empty optional below
    // stands for that.
    EXPECT_EQ(options.background, 0);
    EXPECT_FALSE(options.noOutlines);
    EXPECT_FALSE(options.turnAboutPrincipal);
    ASSERT_EQ(parse({"--png", "-"}, options, error), ParseResult::Run);
    EXPECT_FALSE(options.background.has_value()) << "the program's own until asked";
}

TEST(ExportOptionsTest, DefaultsAreOneTurnAt25FramesASecondAndTenMillimetresAUnit) {
    RenderOptions options;
    std::string error;
    ASSERT_EQ(parse({}, options, error), ParseResult::Run);
    EXPECT_EQ(options.frames, 32);
    EXPECT_EQ(options.fps, 25);
    EXPECT_EQ(options.scale, 10.0);
    // A thickness of 0 can only mean that none was given, because "--thickness 0" is itself
    // refused.
    EXPECT_EQ(options.thickness, 0.0);
    EXPECT_FALSE(options.mtl);
}

// Besides single values, these rows test rules between options, which the parser checks once it
// knows the whole line: --mtl needs an --obj that goes to a file, and --mp4 needs even sides, so
// 641 fails. "1e400" is a well-formed decimal but lies beyond the largest double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    ExportLines, BadOptionTest,
    ::testing::Values(BadLine{{"--gif", "-"}, "--gif"}, BadLine{{"--mp4", ""}, "--mp4"},
                      BadLine{{"--stl", "-"}, "--stl"}, BadLine{{"--frames", "0"}, "--frames"},
                      BadLine{{"--frames", "10001"}, "--frames"}, BadLine{{"--fps", "101"}, "--fps"},
                      BadLine{{"--thickness", "0"}, "--thickness"}, BadLine{{"--thickness", "nan"}, "--thickness"},
                      BadLine{{"--scale", "-3"}, "--scale"}, BadLine{{"--scale", "1e400"}, "--scale"},
                      BadLine{{"--mtl"}, "--mtl needs --obj FILE"},
                      BadLine{{"--background", "green", "--png", "-"}, "--background"},
                      BadLine{{"--turn-about", "vertical", "--gif", "a.gif"}, "--turn-about"},
                      BadLine{{"--lay-flat", "--obj", "a.obj"}, "--lay-flat needs --stl, --glb or --obj with --mtl"},
                      BadLine{{"--mtl", "--obj", "-"}, "--mtl needs --obj FILE"},
                      BadLine{{"--gif", "a.gif", "--client", "8193x100"}, "8192x8192"},
                      BadLine{{"--png", "a.png", "--client", "9000x100", "--screen", "1920x1080"}, "8192x8192"},
                      BadLine{{"--mp4", "a.mp4", "--client", "641x480"}, "even"}));

// Numbers are decimals wherever the command line reads them: hexadecimal,
// which C's own readers take, is refused by every option.
INSTANTIATE_TEST_SUITE_P(
    NoHexadecimal, BadOptionTest,
    ::testing::Values(BadLine{{"--client", "0x10x480"}, "--client"}, BadLine{{"--screen", "640x0x1E0"}, "--screen"},
                      BadLine{{"--dpi", "0x60,96"}, "--dpi"}, BadLine{{"--command", "0x65"}, "--command"},
                      BadLine{{"--seed", "0x10"}, "--seed"}, BadLine{{"--cycles", "0x10"}, "--cycles"},
                      BadLine{{"--max-memory", "0x10M"}, "--max-memory"},
                      BadLine{{"--thickness", "0x10"}, "bad value for --thickness: '0x10'"},
                      BadLine{{"--thickness", "0x1p-4"}, "--thickness"}, BadLine{{"--scale", "0X10"}, "--scale"},
                      BadLine{{"--scale", "inf"}, "--scale"}, BadLine{{"--frames", "0x10"}, "--frames"},
                      BadLine{{"--fps", "0x10"}, "--fps"}, BadLine{{"--param", "a=0x10"}, "--param"},
                      BadLine{{"--steps", "0x10"}, "--steps"}, BadLine{{"--width", "0x1p-2"}, "--width"},
                      BadLine{{"--step-size", "0x.1p0"}, "--step-size"},
                      BadLine{{"--kappa-mult", "0x10"}, "--kappa-mult"}, BadLine{{"--tau-mult", "-0x10"}, "--tau-mult"}));

}  // namespace
}  // namespace vx::test
