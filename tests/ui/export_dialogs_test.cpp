// The export dialogs on the real window (Qt's offscreen display): a picture
// and an animation saved through them, the clipboard, Cancel.
#include <gif_lib.h>

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>

#include "app/app_state.h"
#include "app/command_extension.h"
#include "app/curve_state.h"
#include "resources/command_ids.h"
#include "tests/qt/qt_fixture.h"
#include "ui/window_commands.h"
#include "tests/support/scratch_folder.h"

namespace vx::test {
namespace {

namespace fs = std::filesystem;

// Plays the user at the program's dialogs. A test first arms whenDialogOpens() with a callback,
// then calls choose(), during which the dialog opens and the callback fills and closes it; what
// was saved is checked once choose() has returned. Arming has to come first, since the test gets
// no control back while a modal dialog waits. The files go to folder_, and commands_ is the
// extension that answers the menu.
class ExportDialogsTest : public QtWindowTest {
protected:
    void SetUp() override {
        QtWindowTest::SetUp();
        installCommandExtension(&commands_);
        startAndSettle();
    }
    void TearDown() override {
        // Unhooks the extension while commands_ still exists: the member is destroyed after
        // TearDown, and the program must not be left holding a pointer to it.
        installCommandExtension(nullptr);
        QtWindowTest::TearDown();
    }


    // Once the next modal dialog is open, `fill` gets it (and closes it).
    static void whenDialogOpens(std::function<void(QDialog*)> fill) {
        // On the heap and without a parent, because the timer has to outlive this call: it ticks
        // later, inside the event loop the dialog runs.
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, fill] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // No modal dialog yet, or a modal widget of another kind: the next tick, 10 ms on,
            // looks again.
            if (dialog == nullptr) return;
            // Stopped before `fill` runs, so one dialog is filled once. The deletion is deferred
            // because this lambda, and the `fill` it holds, belong to a connection of the timer
            // that is just now emitting.
            timer->stop();
            timer->deleteLater();
            fill(dialog);
        });
        timer->start(10);
    }

    // The menu item chosen, and the program's answer to it.
    void choose(uint16 itemId) {
        action(itemId)->trigger();
        drainMessages();
    }

    // The window's picture as Qt reads it from a file or the clipboard.
    bool sameAsWindow(const QImage& image) const {
        // Comparing sizes first keeps the loops inside the surface. It also turns away a null
        // image, 0 by 0, which is what Qt gives for a file it can't load or a clipboard without a
        // picture.
        if (image.width() != window->clientWidth || image.height() != window->clientHeight) return false;
        const QImage rgb = image.convertToFormat(QImage::Format_RGBX8888);
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* row = reinterpret_cast<const ColorRef*>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x) {
                // RGBX8888 lays out the bytes red, green, blue, filler. Read as a little-endian
                // word, red is the low byte and the filler the high one, so pure red is
                // 0xFF0000FF; the mask drops the filler and leaves 0x000000FF to compare.
                if ((row[x] & 0x00FFFFFFu) != window->surface.at(x, y)) return false;
            }
        }
        return true;
    }

    WindowCommands commands_;
    ScratchFolder folder_;
};

TEST_F(ExportDialogsTest, SavesAPictureAtTheWindowSizeAndAtAPreset) {
    whenDialogOpens([this](QDialog* dialog) {
        dialog->findChild<QLineEdit*>("path")->setText(QString::fromStdString(folder_.pathOf("window")));
        dialog->accept();
    });
    choose(cmd::savePicture);
    const QImage saved(QString::fromStdString(folder_.pathOf("window.png")));
    EXPECT_TRUE(sameAsWindow(saved)) << "the extension is added and the pixels are the window's";

    whenDialogOpens([this](QDialog* dialog) {
        dialog->findChild<QComboBox*>("sizeChoice")->setCurrentIndex(2);  // 1920 x 1080
        dialog->findChild<QLineEdit*>("path")->setText(QString::fromStdString(folder_.pathOf("large.png")));
        dialog->accept();
    });
    choose(cmd::savePicture);
    const QImage large(QString::fromStdString(folder_.pathOf("large.png")));
    EXPECT_EQ(large.width(), 1920);
    EXPECT_EQ(large.height(), 1080);
}

// Each dialog opens as it was last accepted: its size, format and file.
TEST_F(ExportDialogsTest, EachDialogRemembersItsLastSizeFormatAndFile) {
    const QString picture = QString::fromStdString(folder_.pathOf("kept.png"));
    whenDialogOpens([&](QDialog* dialog) {
        dialog->findChild<QComboBox*>("sizeChoice")->setCurrentIndex(4);  // another size
        dialog->findChild<QSpinBox*>("width")->setValue(321);
        dialog->findChild<QSpinBox*>("height")->setValue(123);
        dialog->findChild<QLineEdit*>("path")->setText(picture);
        dialog->accept();
    });
    choose(cmd::savePicture);
    // Ends the test here if nothing was saved, since the checks below rest on this dialog having
    // been accepted.
    ASSERT_TRUE(fs::exists(folder_.pathOf("kept.png")));
    // Lives outside the callbacks, so the values read survive the dialog. The index -1 matches no
    // expected choice, which makes a callback that didn't run show up as a failure.
    struct Shown {
        int choice = -1, width = 0, height = 0, format = -1;
        QString path;
    } shown;
    whenDialogOpens([&](QDialog* dialog) {
        shown.choice = dialog->findChild<QComboBox*>("sizeChoice")->currentIndex();
        shown.width = dialog->findChild<QSpinBox*>("width")->value();
        shown.height = dialog->findChild<QSpinBox*>("height")->value();
        shown.path = dialog->findChild<QLineEdit*>("path")->text();
        dialog->reject();
    });
    choose(cmd::savePicture);
    EXPECT_EQ(shown.choice, 4);
    EXPECT_EQ(shown.width, 321);
    EXPECT_EQ(shown.height, 123);
    EXPECT_EQ(shown.path, picture);

    // The animation dialog keeps its own: a fresh one, then its format.
    whenDialogOpens([&](QDialog* dialog) {
        shown.format = dialog->findChild<QComboBox*>("format")->currentIndex();
        shown.path = dialog->findChild<QLineEdit*>("path")->text();
        dialog->findChild<QComboBox*>("format")->setCurrentIndex(2);
        dialog->reject();  // a Cancel is not remembered
    });
    choose(cmd::saveAnimation);
    EXPECT_EQ(shown.format, 0);
    // The field still held the path of kept.png from the picture dialog, so an empty one shows
    // that the callback ran and that the two dialogs don't share a file.
    EXPECT_TRUE(shown.path.isEmpty());
    whenDialogOpens([&](QDialog* dialog) {
        shown.format = dialog->findChild<QComboBox*>("format")->currentIndex();
        dialog->reject();
    });
    choose(cmd::saveAnimation);
    EXPECT_EQ(shown.format, 0);
}

TEST_F(ExportDialogsTest, SavesAnAnimationOfTheChosenFramesAndSize) {
    whenDialogOpens([this](QDialog* dialog) {
        dialog->findChild<QSpinBox*>("frames")->setValue(8);
        dialog->findChild<QComboBox*>("sizeChoice")->setCurrentIndex(4);  // another size
        dialog->findChild<QSpinBox*>("width")->setValue(160);
        dialog->findChild<QSpinBox*>("height")->setValue(120);
        dialog->findChild<QLineEdit*>("path")->setText(QString::fromStdString(folder_.pathOf("turn.gif")));
        dialog->accept();
    });
    choose(cmd::saveAnimation);
    int code = 0;
    GifFileType* gif = DGifOpenFileName(folder_.pathOf("turn.gif").c_str(), &code);
    ASSERT_NE(gif, nullptr);
    // Opening reads just the screen's size; the frames are counted as the slurp goes through the
    // file, so ImageCount means nothing before it.
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->ImageCount, 8);
    EXPECT_EQ(gif->SWidth, 160);
    EXPECT_EQ(gif->SHeight, 120);
    DGifCloseFile(gif, &code);
}

TEST_F(ExportDialogsTest, CancelInTheProgressDialogLeavesNoFile) {
    whenDialogOpens([this](QDialog* dialog) {
        dialog->findChild<QComboBox*>("format")->setCurrentIndex(1);  // MP4, at the window's size made even
        dialog->findChild<QLineEdit*>("path")->setText(QString::fromStdString(folder_.pathOf("turn")));
        dialog->accept();
        // Cancel as soon as the saving looks at its progress.
        QTimer::singleShot(0, [this] {
            // The zero timer fires when events are next processed, after accept() has returned. If
            // no progress dialog is found then, nothing is cancelled and the checks for an empty
            // folder fail.
            if (auto* progress = frame()->findChild<QProgressDialog*>("animationProgress")) progress->cancel();
        });
    });
    choose(cmd::saveAnimation);
    EXPECT_FALSE(fs::exists(folder_.pathOf("turn.mp4")));
    // Wider than the check by name: a partial file under another name would fail here too.
    EXPECT_TRUE(fs::is_empty(folder_.path()));
    cycle();
    EXPECT_GT(ribbonPixels(), 0) << "the program goes on";
}

TEST_F(ExportDialogsTest, CancelInThePicturesProgressDialogLeavesNoFile) {
    whenDialogOpens([this](QDialog* dialog) {
        dialog->findChild<QComboBox*>("sizeChoice")->setCurrentIndex(2);  // 1920 x 1080
        dialog->findChild<QLineEdit*>("path")->setText(QString::fromStdString(folder_.pathOf("large.png")));
        dialog->accept();
        QTimer::singleShot(0, [this] {
            if (auto* progress = frame()->findChild<QProgressDialog*>("pictureProgress")) progress->cancel();
        });
    });
    choose(cmd::savePicture);
    EXPECT_TRUE(fs::is_empty(folder_.path()));
    cycle();
    EXPECT_GT(ribbonPixels(), 0) << "the program goes on";
}

TEST_F(ExportDialogsTest, CopyPicturePutsTheWindowsPictureOnTheClipboard) {
    // Emptied first, so that a picture left from earlier can't pass for the one copied.
    QApplication::clipboard()->clear();
    choose(cmd::copyPicture);
    EXPECT_TRUE(sameAsWindow(QApplication::clipboard()->image()));
}

TEST_F(ExportDialogsTest, AMeshIsExportedWithItsMaterials) {
    whenDialogOpens([this](QDialog* dialog) {
        dialog->findChild<QLineEdit*>("path")->setText(QString::fromStdString(folder_.pathOf("ribbon")));
        dialog->accept();
    });
    choose(cmd::exportMesh);
    EXPECT_TRUE(fs::exists(folder_.pathOf("ribbon.obj")));
    EXPECT_TRUE(fs::exists(folder_.pathOf("ribbon.mtl")));
}

// A ribbon 0.05 units wide: the dialog offers a scale that makes it 2 mm
// wide and a wall of 1.2 mm at that scale, following a scale typed in; the
// solid written is laid flat on z = 0 when asked.
TEST_F(ExportDialogsTest, TheMeshDialogOffersAPrintableSolidAndLaysItFlat) {
    curveParams.width = 0.05;
    // The width was written straight into the parameters, so a rebuild is asked for and run before
    // the dialog opens on the ribbon.
    appState.rebuildFlag = 1;
    drainMessages();
    cycle();
    double offeredScale = 0.0, offeredThickness = 0.0, followedThickness = 0.0;
    whenDialogOpens([&](QDialog* dialog) {
        dialog->findChild<QComboBox*>("format")->setCurrentIndex(1);  // the solid
        auto* scale = dialog->findChild<QDoubleSpinBox*>("scale");
        auto* thickness = dialog->findChild<QDoubleSpinBox*>("thickness");
        offeredScale = scale->value();
        offeredThickness = thickness->value();
        // The offered values are read before this line because the change signal is delivered at
        // once: the thickness has already followed when it is read next.
        scale->setValue(60.0);
        followedThickness = thickness->value();
        dialog->findChild<QCheckBox*>("layFlat")->setChecked(true);
        dialog->findChild<QLineEdit*>("path")->setText(QString::fromStdString(folder_.pathOf("solid")));
        dialog->accept();
    });
    choose(cmd::exportMesh);
    // 2 mm over 0.05 units asks for a scale of at least 40.
    EXPECT_GE(offeredScale * 0.05, 2.0 - 1e-9);
    EXPECT_GE(offeredThickness * offeredScale, 1.2 - 1e-3);
    // The thickness is in the ribbon's units: 1.2 / 60 = 0.02. One left at the 0.03 that suits a
    // scale of 40 would come out as 1.8 mm.
    EXPECT_NEAR(followedThickness * 60.0, 1.2, 1e-3);
    const std::string path = folder_.pathOf("solid.stl");
    ASSERT_TRUE(fs::exists(path));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    float lowest = 1e30f, highest = -1e30f;
    // A binary STL has an 80-byte header and a 4-byte count, then 50 bytes a triangle: normal
    // (12), three corners (36), attribute (2). The condition admits whole records alone.
    for (size_t at = 84; at + 50 <= bytes.size(); at += 50) {
        float c[9];
        // Copied rather than cast, as the corners needn't be aligned: those of the second triangle
        // start at byte 146.
        std::memcpy(c, bytes.data() + at + 12, sizeof c);
        // Indices 2, 5 and 8 are the z of the three corners.
        for (int k = 2; k < 9; k += 3) {
            lowest = std::min(lowest, c[k]);
            highest = std::max(highest, c[k]);
        }
    }
    // Without a triangle `lowest` would still be 1e30, so this also fails for an empty solid.
    EXPECT_NEAR(lowest, 0.0f, 1e-4f);
    EXPECT_GT(highest, 1.2f - 1e-3f) << "at least the wall's thickness high";
}

TEST_F(ExportDialogsTest, TheAnimationDialogTurnsAboutThePrincipalAxisWhenAsked) {
    const std::string tumble = folder_.pathOf("tumble.gif");
    const std::string principal = folder_.pathOf("principal.gif");
    for (const std::string* path : {&tumble, &principal}) {
        whenDialogOpens([&](QDialog* dialog) {
            dialog->findChild<QSpinBox*>("frames")->setValue(4);
            // Set on both passes, so neither depends on how the dialog opened. The address tells
            // which pass it is.
            dialog->findChild<QCheckBox*>("principalAxis")->setChecked(path == &principal);
            dialog->findChild<QLineEdit*>("path")->setText(QString::fromStdString(*path));
            dialog->accept();
        });
        choose(cmd::saveAnimation);
        ASSERT_TRUE(fs::exists(*path));
    }
    std::ifstream a(tumble, std::ios::binary), b(principal, std::ios::binary);
    const std::string tumbleBytes((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
    const std::string principalBytes((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
    EXPECT_NE(tumbleBytes, principalBytes);
}

}  // namespace
}  // namespace vx::test
