// volutrix-render run as a program: exit status, outputs and their bytes.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vx::test {
namespace {

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string scratch(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr ? dir : "/tmp") + "/vx_tools_test_" + std::to_string(::getpid()) + "_" + name;
}

ToolRun runTool(const std::string& arguments) {
    const std::string outFile = scratch("stdout");
    const std::string errFile = scratch("stderr");
    const std::string command =
        std::string("'") + VOLUTRIX_RENDER_PATH + "' " + arguments + " >'" + outFile + "' 2>'" + errFile + "'";
    ToolRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readFile(outFile);
    run.err = readFile(errFile);
    std::remove(outFile.c_str());
    std::remove(errFile.c_str());
    return run;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

std::vector<double> numbersOf(const std::string& line) {
    std::vector<double> values;
    std::istringstream in(line);
    std::string field;
    std::getline(in, field, ',');  // the label or index
    while (std::getline(in, field, ',')) values.push_back(std::strtod(field.c_str(), nullptr));
    return values;
}

TEST(RenderToolTest, BadOptionsExitWithTwoAndOneLine) {
    for (const char* arguments : {"--bogus", "--client 12", "--cycles", "--command x"}) {
        const ToolRun run = runTool(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(lines(run.err).size(), 1u) << arguments << ": " << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

TEST(RenderToolTest, HelpExplainsTheOptions) {
    const ToolRun run = runTool("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("--fail-allocation"), std::string::npos);
    EXPECT_NE(run.out.find("--obj"), std::string::npos);
}

TEST(RenderToolTest, ParamsPrintsTheShowCurrentParamsText) {
    ToolRun run = runTool("--params");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "Number of Steps = 125, Width =  0.300, Step Size =  0.100, Kappa Multiplier =  1.000, "
              "Tau Multiplier =  1.000\n");
    run = runTool("--keys 3 --keys N --command 137 --params");
    EXPECT_EQ(run.out,
              "Number of Steps = 300, Width =  0.100, Step Size =  0.020, Kappa Multiplier =  0.667, "
              "Tau Multiplier =  1.000\n");
}

TEST(RenderToolTest, HelixCsvHasTheKnownFirstSamplesMeanAndRadius) {
    const ToolRun run = runTool("--keys 2 --csv -");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> rows = lines(run.out);
    ASSERT_EQ(rows.size(), 1u + 125u + 2u);
    EXPECT_EQ(rows[0], "i,px,py,pz,ex,ey,ez,bx,by,bz");
    const std::vector<double> s0 = numbersOf(rows[1]);
    const std::vector<double> s1 = numbersOf(rows[2]);
    ASSERT_EQ(s0.size(), 9u);
    ASSERT_EQ(s1.size(), 9u);
    const double expected0[] = {0, 0, 0, -0.122474, -0.122474, 0.244949, 0.707107, -0.707107, 0};
    const double expected1[] = {0.0577350, 0.0577350,  0.0577350, -0.0596784, -0.101687,
                                0.283121,  0.749542,   -0.657722, -0.0747557};
    for (int k = 0; k < 9; ++k) {
        EXPECT_NEAR(s0[k], expected0[k], 1e-6) << "sample 0, field " << k;
        EXPECT_NEAR(s1[k], expected1[k], 1e-6) << "sample 1, field " << k;
    }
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
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(mean[k], sum[k] / 125.0, 1e-12);
    EXPECT_GT(numbersOf(rows[127]).at(0), 0.0);
}

TEST(RenderToolTest, SameInputsGiveTheSameBytes) {
    const std::string png1 = scratch("same1.png");
    const std::string png2 = scratch("same2.png");
    const std::string arguments = "--keys 6W --seed 1234567 --cycles 3 --csv - --obj";
    const ToolRun a = runTool(arguments + " '" + scratch("same1.obj") + "' --png '" + png1 + "'");
    const ToolRun b = runTool(arguments + " '" + scratch("same2.obj") + "' --png '" + png2 + "'");
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(readFile(png1), readFile(png2));
    EXPECT_EQ(readFile(scratch("same1.obj")), readFile(scratch("same2.obj")));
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
        if (line.rfind("v ", 0) == 0) ++v;
        if (line.rfind("vn ", 0) == 0) ++vn;
        if (line.rfind("f ", 0) == 0) ++f;
    }
    EXPECT_EQ(v, 250);
    EXPECT_EQ(vn, 125);
    EXPECT_EQ(f, 124);
    EXPECT_NE(run.out.find("\nf 1//1 3//2 4//2 2//1\n"), std::string::npos);
}

TEST(RenderToolTest, PngIsAValidPictureOfTheClientSize) {
    const std::string file = scratch("picture.png");
    const ToolRun run = runTool("--client 320x200 --png '" + file + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str()));
    EXPECT_EQ(image.width, 320u);
    EXPECT_EQ(image.height, 200u);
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
    EXPECT_GT(other, 1000);
    std::remove(file.c_str());
}

TEST(RenderToolTest, FailurePathsExitNonZeroWithTheBoxOnStandardError) {
    struct Case {
        const char* site;
        const char* box;
    };
    for (const Case c : {Case{"ribbon", "Memory Problems!: Failure in Ribbon Allocation!"},
                         Case{"ladder", "Memory Problems!: Failure in Ladder Allocation!"},
                         Case{"canvas-bitmap", "Memory Problems!: Failure in Bitmap Allocation!"},
                         Case{"window-bitmap", "Memory Problems!: Failure in Bitmap Allocation!"}}) {
        const ToolRun run = runTool(std::string("--fail-allocation ") + c.site + " --csv -");
        EXPECT_EQ(run.status, 1) << c.site;
        EXPECT_NE(run.err.find(c.box), std::string::npos) << c.site << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << c.site;
    }
}

TEST(RenderToolTest, InformationBoxesGoToStandardErrorWithoutFailing) {
    const ToolRun run = runTool("--command 2 --command 134");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("Volutrix: Number of Steps = 125"), std::string::npos) << run.err;
    EXPECT_EQ(lines(run.err).size(), 2u);
}


// The pixels of a PNG as 0x00BBGGRR, or nothing.
std::vector<uint32_t> pngPixels(const std::string& file, unsigned& width, unsigned& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    width = image.width;
    height = image.height;
    for (uint32_t& p : pixels) p &= 0x00FFFFFFu;
    return pixels;
}

TEST(RenderToolExportTest, APictureBeyondTheScreenIsTheWholeClientArea) {
    const std::string offWindow = scratch("beyond.png");
    const std::string onScreen = scratch("onscreen.png");
    const ToolRun a = runTool("--client 2600x1500 --screen 1920x1080 --png '" + offWindow + "'");
    const ToolRun b = runTool("--client 2600x1500 --screen 2600x1500 --png '" + onScreen + "'");
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    unsigned w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const std::vector<uint32_t> drawn = pngPixels(offWindow, w1, h1);
    const std::vector<uint32_t> shown = pngPixels(onScreen, w2, h2);
    EXPECT_EQ(w1, 2600u);
    EXPECT_EQ(h1, 1500u);
    EXPECT_TRUE(!drawn.empty() && drawn == shown);
    std::remove(offWindow.c_str());
    std::remove(onScreen.c_str());
}

TEST(RenderToolExportTest, WritesEachAnimationAndMeshQuietlyWhenNotOnATerminal) {
    const std::string names[] = {"t.gif", "t.mp4", "t.webm", "t.stl", "t.glb", "t.obj", "t.mtl"};
    const ToolRun run = runTool("--client 320x240 --frames 8 --gif '" + scratch(names[0]) + "' --mp4 '" +
                                scratch(names[1]) + "' --webm '" + scratch(names[2]) + "' --stl '" +
                                scratch(names[3]) + "' --glb '" + scratch(names[4]) + "' --obj '" +
                                scratch(names[5]) + "' --mtl");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "no progress bar when standard error is no terminal";
    EXPECT_EQ(run.out, "");
    for (const std::string& name : names) {
        EXPECT_GT(readFile(scratch(name)).size(), 100u) << name;
        std::remove(scratch(name).c_str());
    }
}

TEST(RenderToolExportTest, AnOutputThatCannotBeWrittenIsOneLineAndStatusOne) {
    const std::string missing = scratch("no-such-folder") + "/t.gif";
    const ToolRun run = runTool("--client 64x64 --gif '" + missing + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find(missing), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("No such file or directory"), std::string::npos) << run.err;
}

TEST(RenderToolExportTest, NoRibbonNoMesh) {
    const std::string stl = scratch("none.stl");
    const ToolRun run = runTool("--cycles 0 --stl '" + stl + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no rungs"), std::string::npos) << run.err;
    EXPECT_TRUE(readFile(stl).empty());
}

}  // namespace
}  // namespace vx::test
