// The gallery and the recent files: what is read at start, what the menus
// show, and that every gallery curve opens and saves back to the same picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/curve_file_actions.h"
#include "app/curve_gallery.h"
#include "app/recent_curve_files.h"
#include "curve/random_source.h"
#include "curve/ribbon_builder.h"
#include "platform/window/menu.h"
#include "platform/window/window.h"
#include "resources/command_ids.h"
#include "tests/app/program_run_fixture.h"
#include "io/png_writer.h"
#include "io/ribbon_export.h"
#include "tests/support/scratch_folder.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

// Copies out the captions in menu order. Separators keep their place in the result, so its indexes
// are those of the menu.
std::vector<std::string> textsOf(const std::vector<MenuNode>& nodes) {
    std::vector<std::string> texts;
    for (const MenuNode& node : nodes) texts.push_back(node.text);
    return texts;
}

// A clock that stands still at 86400 * 365 = 31536000, so that whatever the program takes from the
// calendar is the same in each run.
std::int64_t fixedClock() { return 86400 * 365; }

class CurveMenuTest : public ProgramRunTest {
protected:
    void SetUp() override {
        ProgramRunTest::SetUp();
        setCalendarClock(fixedClock);
    }
    void TearDown() override {
        setCalendarClock(nullptr);
        ProgramRunTest::TearDown();
    }
    // Refers to the children in the window's own menu, not to a copy: sizes and positions change
    // as soon as items are added or removed. The entry counts along the bar from 0 and is not
    // checked.
    const std::vector<MenuNode>& dropDown(int entry) const { return getMenu(window)->bar[entry].children; }
    ScratchFolder folder_;
};

TEST_F(CurveMenuTest, FileOffersOpenAndSaveBetweenTheClassicItemsAndExit) {
    start();
    EXPECT_EQ(textsOf(dropDown(0)).front(), "&Show Current Params");
    EXPECT_EQ(textsOf(dropDown(0))[1], "&Reset Params");
    EXPECT_TRUE(dropDown(0)[2].isSeparator());
    EXPECT_EQ(dropDown(0)[3].text, "&Open Curve...\tCtrl+O");
    EXPECT_EQ(dropDown(0)[3].id, cmd::openCurve);
    EXPECT_EQ(dropDown(0)[4].text, "&Save Curve\tCtrl+S");
    EXPECT_EQ(dropDown(0)[4].id, cmd::saveCurve);
    EXPECT_EQ(dropDown(0)[5].text, "Save Curve &As...\tCtrl+Shift+S");
    EXPECT_EQ(dropDown(0)[5].id, cmd::saveCurveAs);
    EXPECT_EQ(dropDown(0).back().id, cmd::exitProgram);
    EXPECT_TRUE(dropDown(0)[dropDown(0).size() - 2].isSeparator());
}

TEST_F(CurveMenuTest, TheRecentFilesGoAboveExitNewestFirstBehindTheirOwnSeparator) {
    start();
    const std::size_t before = dropDown(0).size();
    std::vector<std::string> recent;
    // Six paths for four places. Opening one again moves it to the front instead of listing it
    // twice, so the third step gives one, two; then R&D and four go in front, and five pushes out
    // two, the oldest.
    for (const char* path : {"/a/one.volutrix", "/b/two.volutrix", "/a/one.volutrix", "/c/R&D.volutrix",
                             "/d/four.volutrix", "/e/five.volutrix"}) {
        recent = withRecentCurveFile(recent, path);
        // Shown after each path, so the counts below also prove that a new list replaces the items
        // of the one before.
        showRecentCurveFiles(window, recent);
    }
    EXPECT_EQ(recent, (std::vector<std::string>{"/e/five.volutrix", "/d/four.volutrix", "/c/R&D.volutrix",
                                                "/a/one.volutrix"}));
    const std::vector<MenuNode>& file = dropDown(0);
    ASSERT_EQ(file.size(), before + 5);
    // With n items before, Exit was at n - 1; the files now take n - 1 to n + 2, their separator n
    // + 3 and Exit n + 4.
    const std::size_t first = before - 1;  // where Exit was
    EXPECT_TRUE(file[first - 1].isSeparator());
    // The caption has the file's name without its folder. A lone & marks the access key in a menu
    // text, so the one in R&D is doubled; the status tip below keeps the path as it is.
    EXPECT_EQ(textsOf({file.begin() + first, file.begin() + first + 4}),
              (std::vector<std::string>{"&1 five.volutrix", "&2 four.volutrix", "&3 R&&D.volutrix", "&4 one.volutrix"}));
    EXPECT_EQ(file[first].id, cmd::firstRecentFile);
    EXPECT_EQ(file[first + 3].id, cmd::lastRecentFile);
    EXPECT_EQ(file[first + 2].statusTip, "/c/R&D.volutrix");
    EXPECT_TRUE(file[first + 4].isSeparator());
    EXPECT_EQ(file.back().id, cmd::exitProgram);

    // A shorter list takes its items out, and with the last its separator.
    showRecentCurveFiles(window, {"/x/only.volutrix"});
    EXPECT_EQ(dropDown(0).size(), before + 2);
    showRecentCurveFiles(window, {});
    EXPECT_EQ(dropDown(0).size(), before);
    showRecentCurveFiles(window, {"/x/again.volutrix"});
    ASSERT_EQ(dropDown(0).size(), before + 2);
    // An emptied list leaves nothing behind, so the next one starts at the same place.
    EXPECT_EQ(dropDown(0)[first].text, "&1 again.volutrix");
    EXPECT_TRUE(dropDown(0)[first + 1].isSeparator());
}

// --- the gallery ------------------------------------------------------------

TEST_F(CurveMenuTest, TheShippedGalleryIsReadWholeInTheOrderOfItsFiles) {
    const Gallery gallery = readGallery(VOLUTRIX_GALLERY_DIR);
    // The message is evaluated when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(gallery.problems.empty()) << gallery.problems.front();
    std::vector<std::string> titles;
    for (const GalleryCurve& curve : gallery.curves) {
        titles.push_back(curve.title());
        EXPECT_FALSE(curve.record.description.empty()) << curve.path;
    }
    // Complete and in order, so adding, removing or renaming a gallery file means changing this
    // list too.
    EXPECT_EQ(titles, (std::vector<std::string>{
                          "Circle", "Helix", "Clothoid (Euler spiral)", "Logarithmic spiral", "Catenary",
                          "Closed curve of constant torsion", "Knot of constant torsion", "Trefoil knot",
                          "Family 1: Pseudobaseball", "Family 2: Helix", "Family 3: Vortex", "Family 4: Phone-cord",
                          "Family 5: Ruffle", "Family 6: Random"}));
}

// As a help page writes text: & < > as entities.
std::string inHtml(const std::string& text) {
    // Goes through the text once, so the & of an entity already written is not escaped a second
    // time. Quotes pass through unchanged.
    std::string out;
    for (const char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// The help describes each entry as its status tip does.
TEST_F(CurveMenuTest, TheHelpNamesAndDescribesEveryGalleryCurve) {
    const std::string help = fileContents(VOLUTRIX_HELP_FILE);
    ASSERT_FALSE(help.empty());
    // The temporary Gallery lives until the loop ends, because the loop's reference is bound to a
    // member of it.
    for (const GalleryCurve& curve : readGallery(VOLUTRIX_GALLERY_DIR).curves) {
        // The title must fill a whole table cell, or Helix would be found inside Family 2: Helix.
        // The description may stand anywhere.
        EXPECT_NE(help.find("<td>" + inHtml(curve.title()) + "</td>"), std::string::npos) << curve.title();
        EXPECT_NE(help.find(inHtml(curve.record.description)), std::string::npos) << curve.title();
    }
}

TEST_F(CurveMenuTest, EveryGalleryCurveSavedAndOpenedAgainIsTheSameRibbonAndPicture) {
    const Gallery gallery = readGallery(VOLUTRIX_GALLERY_DIR);
    ASSERT_FALSE(gallery.curves.empty());
    for (const GalleryCurve& curve : gallery.curves) {
        SCOPED_TRACE(curve.path);
        restart();
        const CurveFileOutcome opened = openGalleryCurve(window, curve);
        ASSERT_TRUE(opened.ok) << opened.message;
        cycle();
        cycle();
        const std::string savedCsv = csv();
        const std::string savedPng = png();
        ASSERT_TRUE(saveCurveFile(window, folder_.pathOf("saved.volutrix")).ok);
        // With the entry's name and description, for the next to open.
        const CurveFileRead saved = readCurveFile(folder_.pathOf("saved.volutrix"));
        ASSERT_TRUE(saved.ok);
        EXPECT_EQ(saved.record.name, curve.record.name);
        EXPECT_EQ(saved.record.description, curve.record.description);
        restart();
        const CurveFileOutcome again = openCurveFile(window, folder_.pathOf("saved.volutrix"));
        ASSERT_TRUE(again.ok) << again.message;
        // No cycle() is called between opening and these checks: if the curve tumbles, one more
        // turn would make the picture differ from the saved one.
        EXPECT_EQ(csv(), savedCsv);
        EXPECT_EQ(png(), savedPng);
    }
}

TEST_F(CurveMenuTest, TheGalleryFollowsCustomCurveWithItsDescriptionsAsStatusTips) {
    start();
    const Gallery gallery = readGallery(VOLUTRIX_GALLERY_DIR);
    installGalleryMenu(window, gallery);
    const std::vector<MenuNode>& types = dropDown(1);
    ASSERT_GE(types.size(), 9u);
    EXPECT_EQ(types[7].id, cmd::customCurve);
    EXPECT_EQ(types[8].text, "&Gallery");
    ASSERT_EQ(types[8].children.size(), gallery.curves.size());
    EXPECT_EQ(types[8].children[0].text, "Circle");
    EXPECT_EQ(types[8].children[0].id, cmd::firstGalleryCurve);
    EXPECT_EQ(types[8].children[0].statusTip, gallery.curves[0].record.description);
    // The id's distance from firstGalleryCurve is the index. The result points into the gallery
    // passed in, so it is good as long as that gallery is.
    EXPECT_EQ(galleryCurveOf(gallery, cmd::firstGalleryCurve + 2), &gallery.curves[2]);
    // One past the last: with 14 curves, firstGalleryCurve + 14 names none.
    EXPECT_EQ(galleryCurveOf(gallery, static_cast<uint16>(cmd::firstGalleryCurve + gallery.curves.size())), nullptr);
    EXPECT_EQ(galleryCurveOf(gallery, cmd::customCurve), nullptr);
}

TEST_F(CurveMenuTest, ADamagedOrUnshowableGalleryFileIsLeftOutAndReportedOnce) {
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete when the gallery is read. The first letters of the names fix the order of the
    // results.
    std::ofstream(folder_.pathOf("a-good.volutrix")) << R"({"version": 1, "name": "Good", "curve": {"family": "helix"}})";
    std::ofstream(folder_.pathOf("b-truncated.volutrix")) << R"({"version": 1, "curve": {"fam)";
    // This one is valid JSON and its kappa compiles; it fails when 1/0 is evaluated.
    std::ofstream(folder_.pathOf("c-bad-kappa.volutrix"))
        << R"({"version": 1, "curve": {"family": "custom", "kappa": "1/0", "tau": "0"}})";
    // Another extension is passed over, and is not a problem either.
    std::ofstream(folder_.pathOf("d-not-a-curve.txt")) << "ignored";
    std::ofstream(folder_.pathOf("e-unnamed.volutrix")) << R"({"version": 1, "curve": {"family": "ruffle"}})";
    const Gallery gallery = readGallery(folder_.path().string());
    ASSERT_EQ(gallery.curves.size(), 2u);
    EXPECT_EQ(gallery.curves[0].title(), "Good");
    // Without a name in the file, the title is the file's name less its extension.
    EXPECT_EQ(gallery.curves[1].title(), "e-unnamed");
    ASSERT_EQ(gallery.problems.size(), 2u);
    EXPECT_NE(gallery.problems[0].find("b-truncated.volutrix is not a JSON document"), std::string::npos)
        << gallery.problems[0];
    EXPECT_NE(gallery.problems[1].find("c-bad-kappa.volutrix: the field curve.kappa is not a finite number"),
              std::string::npos)
        << gallery.problems[1];

    const Gallery missing = readGallery(folder_.pathOf("nowhere"));
    EXPECT_TRUE(missing.curves.empty());
    ASSERT_EQ(missing.problems.size(), 1u);
    EXPECT_NE(missing.problems[0].find("cannot be read"), std::string::npos);
    // An empty gallery adds no menu at all.
    start();
    const std::size_t types = dropDown(1).size();
    installGalleryMenu(window, missing);
    EXPECT_EQ(dropDown(1).size(), types);
}

}  // namespace
}  // namespace vx::test
