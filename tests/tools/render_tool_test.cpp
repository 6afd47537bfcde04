// volutrix-render run as a program: exit status, outputs and their bytes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/helix_first_step.h"
#include "tests/support/png_pixels.h"
#include "tests/support/scratch_folder.h"
#include "tests/tools/tool_run.h"
#include "tools/render_options.h"

namespace vx::test {
namespace {

// A shell command line (a limit set before the tool, say), its standard
// output and error together; `raw` is the wait status.
struct ShellRun {
    // Stays -1 when the pipe cannot be opened. WIFEXITED is false for that value, so a caller that
    // asserts it stops there instead of reading an exit status.
    int raw = -1;
    std::string said;
};

// popen passes on only the command's standard output, so callers end the command with 2>&1 to get
// the error text into `said` too. A ulimit in the command binds that shell and its children, not
// the test process.
ShellRun runShell(const std::string& command) {
    ShellRun run;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.said += buffer;
    // The output is read to its end before this call. pclose waits for the shell, and closing the
    // pipe earlier could end a tool that is still writing with SIGPIPE.
    run.raw = ::pclose(pipe);
    return run;
}

// The final newline starts no further line: "a\n" and "a" both give one element, and an empty text
// gives none. That makes the size usable as a count of messages.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// Splits a CSV row at its commas and drops the first field, so "mean,1,2,3" gives 1, 2, 3. strtod
// turns a field that is no number into 0 without reporting it.
std::vector<double> numbersOf(const std::string& line) {
    std::vector<double> values;
    std::istringstream in(line);
    std::string field;
    std::getline(in, field, ',');  // the label or index
    while (std::getline(in, field, ',')) values.push_back(std::strtod(field.c_str(), nullptr));
    return values;
}

TEST(RenderToolTest, BadOptionsExitWithTwoAndOneLine) {
    // In order: an unknown option, a size without its height, an option without its value, a
    // command name that does not exist and a command number that does not exist. Each must give
    // status 2, the status for a refused command line, as against 1 for a run that failed.
    for (const char* arguments : {"--bogus", "--client 12", "--cycles", "--command xylophone", "--command 999"}) {
        const ToolRun run = runTool(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(lines(run.err).size(), 1u) << arguments << ": " << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

// A command line that writes nothing, or writes two outputs into one place,
// is refused before anything runs.
TEST(RenderToolTest, NoOutputOrClashingOutputsExitWithTwo) {
    const std::string file = scratch("clash.out");
    const std::string clashing = "--png '" + file + "' --csv '" + file + "'";
    for (const std::string& arguments : {std::string("--keys 2"), std::string("--png - --csv -"), clashing}) {
        const ToolRun run = runTool(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(lines(run.err).size(), 1u) << arguments << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << arguments;
    }
    EXPECT_FALSE(std::ifstream(file).good());
    EXPECT_NE(runTool("").err.find("nothing to write: give --png, --csv, --obj, --params, --stl, --glb, --gif, --mp4, --webm, --save-curve, --numbers, --profile or --plot (see --help)"),
              std::string::npos);
}

TEST(RenderToolTest, HelpExplainsTheOptions) {
    const ToolRun run = runTool("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("--fail-allocation"), std::string::npos);
    EXPECT_NE(run.out.find("--obj"), std::string::npos);
    // The whole row is compared, column spacing included: the command's name, its number and its
    // menu path.
    EXPECT_NE(run.out.find("  Wide Angle                   113  View > Lens > Wide Angle\n"), std::string::npos);
    // The commands that open a dialog of the window are not for the tool.
    EXPECT_EQ(run.out.find("File > Save Picture"), std::string::npos);
    EXPECT_EQ(run.out.find("Types > Custom Curve"), std::string::npos);
}

// The manual is made from --help, so an option missing there is missing
// from both: every option the parser takes has an entry of its own, a line
// that starts with it (or names it after another's, "--width X, --step-size X").
TEST(RenderToolTest, HelpHasAnEntryForEveryOptionTheParserTakes) {
    const ToolRun run = runTool("--help");
    ASSERT_EQ(run.status, 0);
    std::vector<std::string> described;
    std::istringstream text(run.out);
    for (std::string line; std::getline(text, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        std::istringstream entries(line);
        for (std::string entry; std::getline(entries, entry, ',');) {
            const std::size_t start = entry.find_first_not_of(' ');
            if (start == std::string::npos || entry.compare(start, 2, "--") != 0) continue;
            described.push_back(entry.substr(start, entry.find(' ', start) - start));
        }
    }
    const std::vector<std::string> options = renderOptionNames();
    ASSERT_GT(options.size(), 30u);
    for (const std::string& option : options) {
        // The name is the parser's own: it is no unknown option.
        RenderOptions parsed;
        std::string error;
        const char* argv[] = {"volutrix-render", option.c_str()};
        parseRenderOptions(2, argv, parsed, error);
        EXPECT_EQ(error.find("unknown option"), std::string::npos) << error;
        EXPECT_NE(std::find(described.begin(), described.end(), option), described.end())
            << option << " has no entry in --help";
    }
    EXPECT_NE(std::find(described.begin(), described.end(), "--help"), described.end());
}

TEST(RenderToolTest, ParamsPrintsTheShowCurrentParamsText) {
    ToolRun run = runTool("--params");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Number of Steps = 125, Width =  0.300, Step Size =  0.100, Kappa Multiplier =  1.000, "
              "Tau Multiplier =  1.000\n");
    // Two keys and a command go in before the text is printed. Steps, Width, Step Size and Kappa
    // Multiplier all differ from the defaults above, which shows that the inputs took effect
    // first.
    run = runTool("--keys 3 --keys N --command 137 --params");
    EXPECT_EQ(run.out,
              "Number of Steps = 300, Width =  0.100, Step Size =  0.020, Kappa Multiplier =  0.667, "
              "Tau Multiplier =  1.000\n");
}

TEST(RenderToolTest, HelixCsvHasTheKnownFirstSamplesMeanAndRadius) {
    const ToolRun run = runTool("--keys 2 --csv -");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> rows = lines(run.out);
    // One header, 125 samples, then the mean and the radius. Sample i is therefore in rows[i + 1],
    // the mean in rows[126] and the radius in rows[127]. This is an ASSERT because the code below
    // indexes these rows directly.
    ASSERT_EQ(rows.size(), 1u + 125u + 2u);
    EXPECT_EQ(rows[0], "i,px,py,pz,ex,ey,ez,bx,by,bz");
    const std::vector<double> s0 = numbersOf(rows[1]);
    const std::vector<double> s1 = numbersOf(rows[2]);
    // Nine values follow the index: point, edge and binormal with three coordinates each, which is
    // where the offsets 0, 3 and 6 in the loop come from.
    ASSERT_EQ(s0.size(), 9u);
    ASSERT_EQ(s1.size(), 9u);
    // The numbers are printed in full, so they agree with the sums worked out by hand.
    const HelixFirstStep worked = helixFirstStep();
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(s0[k], worked.first.point[k], workedTolerance) << "sample 0, point " << k;
        EXPECT_NEAR(s0[3 + k], worked.first.edge[k], workedTolerance) << "sample 0, edge " << k;
        EXPECT_NEAR(s0[6 + k], worked.first.binormal[k], workedTolerance) << "sample 0, binormal " << k;
        EXPECT_NEAR(s1[k], worked.second.point[k], workedTolerance) << "sample 1, point " << k;
        EXPECT_NEAR(s1[3 + k], worked.second.edge[k], workedTolerance) << "sample 1, edge " << k;
        EXPECT_NEAR(s1[6 + k], worked.second.binormal[k], workedTolerance) << "sample 1, binormal " << k;
    }
    // Index 0 and a first point exactly at the origin. The zeros must be printed as a plain 0, not
    // as 0.000 or -0, which the tolerance above would let through.
    EXPECT_EQ(rows[1].rfind("0,0,0,0,", 0), 0u);
    EXPECT_EQ(rows[126].rfind("mean,", 0), 0u);
    EXPECT_EQ(rows[127].rfind("radius,", 0), 0u);

    // The mean is the mean of the points as printed.
    double sum[3] = {0, 0, 0};
    for (int i = 1; i <= 125; ++i) {
        const std::vector<double> s = numbersOf(rows[static_cast<std::size_t>(i)]);
        for (int k = 0; k < 3; ++k) sum[k] += s[k];
    }
    const std::vector<double> mean = numbersOf(rows[126]);
    ASSERT_EQ(mean.size(), 3u);
    // The tool's sum and this one may round differently in the last digits, so the means are
    // compared within 1e-12 and not for equality.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(mean[k], sum[k] / 125.0, 1e-12);
    // at() throws when the radius row has no value, which fails the test, where [] would read past
    // the end.
    EXPECT_GT(numbersOf(rows[127]).at(0), 0.0);
}

TEST(RenderToolTest, SameInputsGiveTheSameBytes) {
    const std::string png1 = scratch("same1.png");
    const std::string png2 = scratch("same2.png");
    // The string ends in --obj so that each run can add its own path. The CSV goes to standard
    // output and is compared through `out`; the picture and the mesh get separate files so that
    // the second run does not overwrite the first.
    const std::string arguments = "--keys 6W --seed 1234567 --cycles 3 --csv - --obj";
    const ToolRun a = runTool(arguments + " '" + scratch("same1.obj") + "' --png '" + png1 + "'");
    const ToolRun b = runTool(arguments + " '" + scratch("same2.obj") + "' --png '" + png2 + "'");
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(readFile(png1), readFile(png2));
    EXPECT_EQ(readFile(scratch("same1.obj")), readFile(scratch("same2.obj")));
    // readFile gives an empty string for a missing file, so two pictures that were never written
    // would also compare equal. This rules that out.
    EXPECT_FALSE(readFile(png1).empty());
    for (const char* name : {"same1.png", "same2.png", "same1.obj", "same2.obj"}) {
        std::remove(scratch(name).c_str());
    }
    // Another seed, another random ribbon.
    const ToolRun c = runTool("--keys 6W --seed 7654321 --cycles 3 --csv -");
    EXPECT_NE(c.out, a.out);
}

TEST(RenderToolTest, ObjHasTwoVerticesANormalPerSampleAndAQuadPerRung) {
    const ToolRun run = runTool("--keys 2 --obj -");
    ASSERT_EQ(run.status, 0) << run.err;
    int v = 0, vn = 0, f = 0;
    for (const std::string& line : lines(run.out)) {
        // The space in the prefix matters: with "v" alone the "vn" lines would be counted as
        // vertices too.
        if (line.rfind("v ", 0) == 0) ++v;
        if (line.rfind("vn ", 0) == 0) ++vn;
        if (line.rfind("f ", 0) == 0) ++f;
    }
    // The 125 default steps give 125 samples. Two vertices each make 250, one normal each makes
    // 125, and a quad between each pair of neighbours makes 124.
    EXPECT_EQ(v, 250);
    EXPECT_EQ(vn, 125);
    EXPECT_EQ(f, 124);
    // OBJ counts from 1. Vertices 1 and 2 belong to the first sample and use normal 1; 3 and 4
    // belong to the second and use normal 2. The order 1, 3, 4, 2 walks round the quad's edge,
    // while 1, 2, 3, 4 would cross it.
    EXPECT_NE(run.out.find("\nf 1//1 3//2 4//2 2//1\n"), std::string::npos);
}

TEST(RenderToolTest, PngIsAValidPictureOfTheClientSize) {
    const std::string file = scratch("picture.png");
    const ToolRun run = runTool("--client 320x200 --png '" + file + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    png_image image{};
    // libpng's simplified API wants the structure zeroed and the version set before the first
    // call, or it refuses the read.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str()));
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 200u);
    // The format is chosen between the two read calls, because PNG_IMAGE_SIZE and the final read
    // both depend on it. Three bytes a pixel make 320 x 200 x 3 = 192000 bytes here.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    // Green at the corner, a ribbon somewhere in the middle.
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[1], 255);
    EXPECT_EQ(pixels[2], 0);
    int other = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        if (!(pixels[i] == 0 && pixels[i + 1] == 255 && pixels[i + 2] == 0)) ++other;
    }
    // The picture has 64000 pixels. Asking for more than 1000 that are not background shows that
    // something was drawn without fixing its exact shape.
    EXPECT_GT(other, 1000);
    std::remove(file.c_str());
}

// A handout: the picture of the window with the same choices made in its
// View menu, a white background and no outline anywhere; a curve file
// given first is drawn with them.
TEST(RenderToolTest, BackgroundAndNoOutlinesDrawAHandout) {
    const std::string handout = scratch("handout.png");
    const std::string chosen = scratch("chosen.png");
    const std::string curve = scratch("handout.volutrix");
    ASSERT_EQ(runTool("--keys 5 --save-curve '" + curve + "'").status, 0);
    const ToolRun run = runTool("--curve '" + curve + "' --background white --no-outlines --png '" + handout + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(runTool("--curve '" + curve + "' --command White --command Outlines --png '" + chosen + "'").status, 0);
    unsigned width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = pngPixels(handout, width, height);
    ASSERT_EQ(pixels.size(), 640u * 480u);
    EXPECT_EQ(pixels, pngPixels(chosen, width, height));
    int white = 0, outline = 0;
    for (const std::uint32_t p : pixels) {
        white += (p & 0xFFFFFFu) == 0xFFFFFFu ? 1 : 0;
        outline += (p & 0xFFFFFFu) == 0x000080u ? 1 : 0;
    }
    EXPECT_GT(white, 640 * 480 / 4);
    EXPECT_EQ(outline, 0);
    for (const char* bad : {"--background grey --png -", "--background --png -", "--no-outlines=1 --png -",
                            "--turn-about x --gif a.gif", "--lay-flat --obj -", "--lay-flat --csv -"}) {
        SCOPED_TRACE(bad);
        const ToolRun refused = runTool(bad);
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("volutrix-render: "), std::string::npos) << refused.err;
    }
    for (const std::string& file : {handout, chosen, curve}) std::remove(file.c_str());
}

TEST(RenderToolTest, FailurePathsExitNonZeroWithTheBoxOnStandardError) {
    struct Case {
        const char* site;
        const char* box;
    };
    // The two bitmap sites share one message, so the site is added to each check's text to tell
    // which run went wrong.
    for (const Case c : {Case{"ribbon", "Memory Problems!: Failure in Ribbon Allocation!"},
                         Case{"ladder", "Memory Problems!: Failure in Ladder Allocation!"},
                         Case{"canvas-bitmap", "Memory Problems!: Failure in Bitmap Allocation!"},
                         Case{"window-bitmap", "Memory Problems!: Failure in Bitmap Allocation!"}}) {
        const ToolRun run = runTool(std::string("--fail-allocation ") + c.site + " --csv -");
        EXPECT_EQ(run.status, 1) << c.site;
        EXPECT_NE(run.err.find(c.box), std::string::npos) << c.site << ": " << run.err;
        // The CSV is directed to standard output, so an empty `out` shows that no part of it was
        // written once the allocation had failed.
        EXPECT_TRUE(run.out.empty()) << c.site;
    }
}

// Without a window surface there is no picture: the tool says so, fails,
// and writes nothing (a file already there stays as it was).
TEST(RenderToolTest, AWindowSurfaceThatCannotBeHadFailsAndWritesNoFile) {
    const std::string fresh = scratch("nosurface.png");
    const std::string existing = scratch("kept.png");
    std::remove(fresh.c_str());
    { std::ofstream(existing, std::ios::binary) << "before"; }
    // The same run is made against a path with no file and against a file with content, which
    // covers both creating a file and truncating one.
    for (const std::string& file : {fresh, existing}) {
        const ToolRun run = runTool("--client 300x200 --fail-allocation window-surface --png '" + file + "'");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "volutrix-render: cannot allocate a 300x200 window surface\n");
    }
    EXPECT_FALSE(std::ifstream(fresh).good());
    EXPECT_EQ(readFile(existing), "before");
    std::remove(existing.c_str());
}

// File > Exit among the inputs ends the program as asked (status 0), and the
// tool says which input it was and what was not delivered after it.
TEST(RenderToolTest, AnInputThatEndsTheProgramIsNamedWithWhatWasNotDelivered) {
    struct Case {
        const char* arguments;
        const char* said;  // "": nothing to say
    };
    // The first case gives no --cycles and still reports one idle cycle, the default. Inputs
    // before the exit, such as --keys 3, are not counted. The name "exit" is reported by its
    // number, 101. With the exit last and --cycles 0 nothing is left undelivered, so nothing is
    // said.
    for (const Case c : {Case{"--command 101 --keys 2 --command 2 --params",
                              "volutrix-render: --command 101 (File > Exit) ended the program; not delivered: "
                              "2 later inputs, 1 idle cycle\n"},
                         Case{"--command exit --cycles 2 --params",
                              "volutrix-render: --command 101 (File > Exit) ended the program; not delivered: "
                              "2 idle cycles\n"},
                         Case{"--keys 3 --command 101 --cycles 7 --params",
                              "volutrix-render: --command 101 (File > Exit) ended the program; not delivered: "
                              "7 idle cycles\n"},
                         Case{"--keys 3 --command 101 --cycles 0 --params", ""}}) {
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments;
        EXPECT_EQ(run.err, c.said) << c.arguments;
    }
}

// A message that cannot be written (standard error on a full device) makes
// the run a failure; a run with nothing to say is not.
TEST(RenderToolTest, AMessageThatCannotBeWrittenFails) {
    // runTool sends standard error to a file, so the command is built here instead. Each write to
    // /dev/full fails as on a full disk. The result is -1 when the shell did not exit normally.
    const auto statusOf = [](const std::string& arguments) {
        const std::string command =
            std::string("'") + VOLUTRIX_RENDER_PATH + "' " + arguments + " >/dev/null 2>/dev/full";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EXPECT_EQ(statusOf("--command 2 --params"), 1) << "the Show Current Params box was lost";
    EXPECT_EQ(statusOf("--command 101 --keys 2 --params"), 1) << "the ended-early report was lost";
    // The counterpart of the two lines above: standard error is just as unwritable, but nothing is
    // sent there, so the run succeeds.
    EXPECT_EQ(statusOf("--params"), 0);
}

// What the help's "Good to know" says of numbers past the range of doubles:
// about 1750 Increases show inf and leave no ribbon to draw (the Tau
// Multiplier's excepted); Reset Params
// (for a multiplier) or a family (for the Width) gives back the very picture.
TEST(RenderToolTest, WhatTheHelpSaysOfNumbersPastTheirRangeHolds) {
    // The CSV of the default ribbon, against which the resets below are compared byte for byte.
    const std::string plain = runTool("--csv -").out;
    ASSERT_FALSE(plain.empty());
    const std::string kappaUp(1751, 'K');
    EXPECT_NE(runTool("--keys " + kappaUp + " --params").out.find("Kappa Multiplier =    inf"), std::string::npos);
    // 1749 presses still print a finite number and 1751 print inf, which pins the help's "about
    // 1750" from both sides.
    EXPECT_EQ(runTool("--keys " + std::string(1749, 'K') + " --params").out.find("inf"), std::string::npos);
    const std::string lost = runTool("--keys " + kappaUp + " --csv -").out;
    EXPECT_NE(lost.find("nan"), std::string::npos);
    // Inputs are delivered in the order given, so command 3 acts after all the K keys and has an
    // infinite multiplier to undo.
    EXPECT_EQ(runTool("--keys " + kappaUp + " --command 3 --csv -").out, plain);
    // The Tau Multiplier reaches inf as well, and the ribbon is still computed.
    const std::string tauUp(1751, 'T');
    EXPECT_NE(runTool("--keys " + tauUp + " --params").out.find("Tau Multiplier =    inf"), std::string::npos);
    const std::string twisted = runTool("--keys " + tauUp + " --csv -").out;
    EXPECT_EQ(twisted.find("nan"), std::string::npos);
    EXPECT_EQ(twisted.find("inf"), std::string::npos);
    EXPECT_EQ(runTool("--keys " + tauUp + " --command 3 --csv -").out, plain);
    const std::string widthUp(1760, 'W');
    EXPECT_NE(runTool("--keys " + widthUp + " --csv -").out.find("inf"), std::string::npos);
    // The 1 is appended to the same string of keys, so it is the last key pressed and chooses the
    // family after the Width has passed its range.
    EXPECT_EQ(runTool("--keys " + widthUp + "1 --csv -").out, plain);
}

// A size whose surfaces would take more than the budget is refused before
// anything runs; --max-memory allows more.
TEST(RenderToolTest, SizesBeyondTheMemoryBudgetAreRefused) {
    const std::string file = scratch("budget.csv");
    // 32767 x 32767 is 1,073,676,289 pixels. At four bytes each that is 4,294,705,156 bytes, which
    // rounds to the 4.0 GiB in the message.
    const ToolRun refused = runTool("--client 32767x32767 --csv '" + file + "'");
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("need 4.0 GiB"), std::string::npos) << refused.err;
    EXPECT_FALSE(std::ifstream(file).good());
    // The same command line is refused with 9M and accepted with 10M, so the need of the default
    // size lies between the two.
    EXPECT_EQ(runTool("--max-memory 9M --params").status, 2);
    EXPECT_EQ(runTool("--max-memory 10M --params").status, 0);
    EXPECT_NE(runTool("--help").out.find("--max-memory SIZE"), std::string::npos);
}

// Past the budget, on a machine whose address space cannot hold the surface
// (ulimit -v): a message and status 1, never an abort, and no file.
TEST(RenderToolTest, ASurfaceBeyondTheAddressSpaceFailsCleanly) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
    const std::string file = scratch("huge.csv");
    // ulimit -v counts in KiB, so 3000000 is about 2.9 GiB, less than the 4.0 GiB surface.
    // --max-memory 8G lets the size past the budget check, which leaves the allocation itself to
    // fail.
    const std::string command = "ulimit -v 3000000; '" + std::string(VOLUTRIX_RENDER_PATH) +
                                "' --client 32767x32767 --max-memory 8G --csv '" + file + "' 2>&1";
    const ShellRun run = runShell(command);
    const int raw = run.raw;
    const std::string& said = run.said;
    ASSERT_TRUE(WIFEXITED(raw)) << said;
    // Status 1 and not 2: the command line was accepted and the run failed afterwards.
    EXPECT_EQ(WEXITSTATUS(raw), 1) << said;
    EXPECT_EQ(said, "volutrix-render: cannot allocate a 32767x32767 window surface\n");
    EXPECT_FALSE(std::ifstream(file).good());
}

// Past a file size limit (ulimit -f) the output is refused with the reason,
// like a full disk: status 1, one line, and nothing left in the folder.
TEST(RenderToolTest, AFileSizeLimitFailsTheOutputAndLeavesNothing) {
    // A folder of its own lets entries() count whatever the tool leaves behind, including
    // temporaries whose names the test does not know.
    const ScratchFolder folder;
    for (const char* output : {"--csv", "--png", "--obj", "--gif", "--mp4", "--webm"}) {
        const std::string file = folder.pathOf("limited");
        // Four blocks are a few KiB at most, less than any of these outputs needs. A write past
        // the limit raises SIGXFSZ, which ends a process by default, so the tool must not die of
        // it if it is to report the failed write, "File too large".
        const std::string command = "ulimit -f 4; '" + std::string(VOLUTRIX_RENDER_PATH) + "' " + output + " '" +
                                    file + "' 2>&1";
        const ShellRun run = runShell(command);
        const int raw = run.raw;
        const std::string& said = run.said;
        ASSERT_TRUE(WIFEXITED(raw)) << output << " ended by a signal: " << said;
        EXPECT_EQ(WEXITSTATUS(raw), 1) << output << ": " << said;
        EXPECT_NE(said.find("File too large"), std::string::npos) << output << ": " << said;
        EXPECT_EQ(lines(said).size(), 1u) << output << ": " << said;
        // Checked within the loop because the outputs take turns under one name: a leftover would
        // otherwise be blamed on the wrong format.
        EXPECT_EQ(folder.entries(), 0) << output;
    }
}

// Whether the process `child` has begun its output in `folder`: a named
// temporary there, or a descriptor open on an unnamed one.
bool writingIn(pid_t child, const ScratchFolder& folder, bool& named) {
    named = folder.entries() > 0;
    if (named) return true;
    const std::string descriptors = "/proc/" + std::to_string(child) + "/fd";
    std::error_code error;
    for (std::filesystem::directory_iterator entry(descriptors, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::filesystem::path leadsTo = std::filesystem::read_symlink(entry->path(), error);
        if (!error && leadsTo.string().rfind(folder.path().string() + "/", 0) == 0) return true;
        error.clear();
    }
    return false;
}

// An output interrupted by a termination, Ctrl+C or any other signal that
// ends the program (a closed pipe, an alarm, a user signal, the CPU limit)
// leaves nothing in its folder, and the program ends as the signal ends it.
// Killed outright, it leaves nothing either where the temporary has no name.
TEST(RenderToolTest, AnInterruptedOutputLeavesNoTemporary) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGUSR1, SIGALRM, SIGXCPU, SIGKILL}) {
        const ScratchFolder folder;
        const std::string file = folder.pathOf("long.gif");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 2);
            ::execl(VOLUTRIX_RENDER_PATH, VOLUTRIX_RENDER_PATH, "--client", "1280x720", "--frames", "10000", "--gif",
                    file.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        bool named = false;
        for (int waited = 0; waited < 2000 && !writingIn(child, folder, named); ++waited) ::usleep(10 * 1000);
        ASSERT_TRUE(writingIn(child, folder, named)) << "the output never began";
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal;
        EXPECT_EQ(WTERMSIG(status), signal);
        if (signal != SIGKILL || !named) {
            EXPECT_EQ(folder.entries(), 0) << "signal " << signal;
        }
    }
}

TEST(RenderToolTest, InformationBoxesGoToStandardErrorWithoutFailing) {
    const ToolRun run = runTool("--command 2 --command 134 --params");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("Volutrix: Number of Steps = 125"), std::string::npos) << run.err;
    // One line for each of the two commands. The text of --params goes to standard output and is
    // not counted.
    EXPECT_EQ(lines(run.err).size(), 2u);
}


TEST(RenderToolExportTest, APictureBeyondTheScreenIsTheWholeClientArea) {
    const std::string offWindow = scratch("beyond.png");
    const std::string onScreen = scratch("onscreen.png");
    // The client area is larger than the screen in both directions here, while the second run has
    // a screen that just holds it. The pictures must not differ by a pixel.
    const ToolRun a = runTool("--client 2600x1500 --screen 1920x1080 --png '" + offWindow + "'");
    const ToolRun b = runTool("--client 2600x1500 --screen 2600x1500 --png '" + onScreen + "'");
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    unsigned w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const std::vector<uint32_t> drawn = pngPixels(offWindow, w1, h1);
    const std::vector<uint32_t> shown = pngPixels(onScreen, w2, h2);
    EXPECT_EQ(w1, 2600u);
    EXPECT_EQ(h1, 1500u);
    // Two pictures that could not be read might compare equal as empty lists, so one of them must
    // have pixels.
    EXPECT_TRUE(!drawn.empty() && drawn == shown);
    std::remove(offWindow.c_str());
    std::remove(onScreen.c_str());
}

TEST(RenderToolExportTest, WritesEachAnimationAndMeshQuietlyWhenNotOnATerminal) {
    // The last name is never passed to the tool: --mtl takes no path and writes beside the OBJ,
    // with t.obj giving t.mtl.
    const std::string names[] = {"t.gif", "t.mp4", "t.webm", "t.stl", "t.glb", "t.obj", "t.mtl"};
    const ToolRun run = runTool("--client 320x240 --frames 8 --gif '" + scratch(names[0]) + "' --mp4 '" +
                                scratch(names[1]) + "' --webm '" + scratch(names[2]) + "' --stl '" +
                                scratch(names[3]) + "' --glb '" + scratch(names[4]) + "' --obj '" +
                                scratch(names[5]) + "' --mtl");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "no progress bar when standard error is no terminal";
    EXPECT_EQ(run.out, "");
    for (const std::string& name : names) {
        // A missing file reads as empty, so this checks both that the file exists and that it
        // holds more than a few bytes.
        EXPECT_GT(readFile(scratch(name)).size(), 100u) << name;
        std::remove(scratch(name).c_str());
    }
}

// The tool finds the video encoder's module beside itself, as built and as
// installed; without it, a video is one line of error and nothing else is
// lost: the other outputs of the run are written.
TEST(RenderToolExportTest, TheVideoEncoderIsFoundBesideTheToolAndItsAbsenceIsOneLine) {
    const char* before = std::getenv("VOLUTRIX_VIDEO_MODULE");
    const std::string kept = before != nullptr ? before : "";
    ::unsetenv("VOLUTRIX_VIDEO_MODULE");
    const ToolRun found = runTool("--client 64x48 --frames 2 --mp4 '" + scratch("beside.mp4") + "'");
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_GT(readFile(scratch("beside.mp4")).size(), 100u);

    const std::string missing = scratch("no-such-module.so");
    ::setenv("VOLUTRIX_VIDEO_MODULE", missing.c_str(), 1);
    const ToolRun lost = runTool("--client 64x48 --frames 2 --png '" + scratch("still.png") + "' --webm '" +
                                 scratch("lost.webm") + "'");
    if (before != nullptr) {
        ::setenv("VOLUTRIX_VIDEO_MODULE", kept.c_str(), 1);
    } else {
        ::unsetenv("VOLUTRIX_VIDEO_MODULE");
    }
    EXPECT_EQ(lost.status, 1);
    EXPECT_EQ(lines(lost.err).size(), 1u) << lost.err;
    EXPECT_NE(lost.err.find("the video encoder could not be loaded: " + missing), std::string::npos) << lost.err;
    EXPECT_TRUE(readFile(scratch("lost.webm")).empty()) << "no video file";
    EXPECT_GT(readFile(scratch("still.png")).size(), 100u) << "the picture is written all the same";
    for (const char* name : {"beside.mp4", "still.png", "lost.webm"}) std::remove(scratch(name).c_str());
}

TEST(RenderToolExportTest, AnOutputThatCannotBeWrittenIsOneLineAndStatusOne) {
    // The folder is never created, so opening the output fails. The one line must carry both the
    // path and the system's reason.
    const std::string missing = scratch("no-such-folder") + "/t.gif";
    const ToolRun run = runTool("--client 64x64 --gif '" + missing + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find(missing), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
}

TEST(RenderToolExportTest, NoRibbonNoMesh) {
    const std::string stl = scratch("none.stl");
    // Without an idle cycle no ribbon is computed, so the mesh would have no rungs, and the run
    // fails with status 1.
    const ToolRun run = runTool("--cycles 0 --stl '" + stl + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no rungs"), std::string::npos) << run.err;
    EXPECT_TRUE(readFile(stl).empty());
}

}  // namespace
}  // namespace vx::test
