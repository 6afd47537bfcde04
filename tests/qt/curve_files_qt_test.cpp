// Curve files in the real window on the offscreen display: File > Open
// Curve... and Save Curve As... through their dialogs, a file dropped on the
// window, the recent files and the gallery in the menu bar, and the message
// box of a file that cannot be shown.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <fstream>
#include <random>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/command_extension.h"
#include "app/curve_file_actions.h"
#include "app/curve_state.h"
#include "io/curve_file.h"
#include "platform/window/window.h"
#include "resources/command_ids.h"
#include "tests/qt/qt_fixture.h"
#include "ui/curve_files.h"
#include "ui/window_commands.h"

namespace vx::test {
namespace {

class CurveFilesWindowTest : public QtWindowTest {
protected:
    void SetUp() override {
        QtWindowTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        // The recent files go to settings of the test's own, not the user's.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("settings")));
        QSettings(QStringLiteral("volutrix"), QStringLiteral("volutrix")).clear();
        installCommandExtension(&commands);
        startAndSettle();
        commands.startUp(window, {});
        cycle();
    }
    void TearDown() override {
        QtWindowTest::TearDown();
        installCommandExtension(nullptr);
    }

    std::string pathOf(const char* name) const { return folder.filePath(QString::fromUtf8(name)).toStdString(); }

    std::string writeRuffle(const char* name) const {
        const std::string path = pathOf(name);
        std::ofstream(path) << R"({"version": 1, "curve": {"family": "ruffle"},
                                   "view": {"tumble": false, "twoColor": true}})";
        return path;
    }

    void drop(const std::string& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        const QPoint at = frame()->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame(), &enter);
        ASSERT_TRUE(enter.isAccepted()) << "the window takes no drop of " << path;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame(), &dropped);
        cycle();
    }

    // Runs `answer` on the modal widget of type T (and of that object name,
    // when one is given) that opens, from inside its own event loop, until it
    // closes (a file dialog still loading its folder may pass over the first
    // answer).
    template <typename T>
    void whenModalOpens(std::function<void(T*)> answer, const char* objectName = nullptr) {
        QTimer* poll = polls_.emplace_back(std::make_unique<QTimer>()).get();
        QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, objectName, seen = false]() mutable {
            auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
            if (widget != nullptr && objectName != nullptr && widget->objectName() != QLatin1String(objectName)) {
                widget = nullptr;
            }
            if (widget != nullptr) {
                seen = true;
                answer(widget);
            } else if (seen) {
                poll->stop();
            }
        });
        poll->start(10);
    }

    // Chooses a file of the test's folder as a person does: its path typed
    // into the name field, then Open or Save.
    void choose(QFileDialog* dialog, const char* name) {
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        field->setText(folder.filePath(QString::fromUtf8(name)));
        static_cast<QDialog*>(dialog)->accept();
    }

    // The dialog after the file dialog of Save Curve As: the name and the
    // description, set to `name` and `description` unless null, then Save,
    // or Cancel. What it showed first lands in `shown`.
    void whenWordsDialogOpens(const char* name, const char* description, bool save, CurveWords* shown = nullptr) {
        whenModalOpens<QDialog>(
            [=](QDialog* dialog) {
                auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("name"));
                auto* descriptionField = dialog->findChild<QPlainTextEdit*>(QStringLiteral("description"));
                ASSERT_NE(nameField, nullptr);
                ASSERT_NE(descriptionField, nullptr);
                if (shown != nullptr) {
                    *shown = {nameField->text().toStdString(), descriptionField->toPlainText().toStdString()};
                }
                if (name != nullptr) nameField->setText(QString::fromUtf8(name));
                if (description != nullptr) descriptionField->setPlainText(QString::fromUtf8(description));
                save ? dialog->accept() : dialog->reject();
            },
            "curveWordsDialog");
    }

    QTemporaryDir folder;
    WindowCommands commands;
    std::vector<std::unique_ptr<QTimer>> polls_;
};

TEST_F(CurveFilesWindowTest, OpenCurveOpensTheFileChosenInItsDialogAndRemembersIt) {
    const std::string path = writeRuffle("ruffle.volutrix");
    whenModalOpens<QFileDialog>([this](QFileDialog* dialog) { choose(dialog, "ruffle.volutrix"); });
    clickMenuItem(cmd::openCurve);
    cycle();
    EXPECT_EQ(curveParams.family, Ruffle);
    EXPECT_TRUE(isMenuItemChecked(getMenu(window), cmd::ruffle));
    EXPECT_EQ(appState.tumbleOn, 0);
    EXPECT_TRUE(action(cmd::twoColor)->isChecked());
    // The file heads the recent files, in the menu bar and the settings.
    QAction* recent = action(cmd::firstRecentFile);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->text(), QStringLiteral("&1 ruffle.volutrix"));
    EXPECT_EQ(recent->statusTip(), QString::fromStdString(path));
    EXPECT_EQ(QSettings(QStringLiteral("volutrix"), QStringLiteral("volutrix"))
                  .value(QStringLiteral("recentCurveFiles"))
                  .toStringList(),
              QStringList{QString::fromStdString(path)});
    // Chosen again from there, after another family, it opens again.
    sendMessage(window, Msg::Char, '3', 0);
    cycle();
    clickMenuItem(cmd::firstRecentFile);
    cycle();
    EXPECT_EQ(curveParams.family, Ruffle);
}

TEST_F(CurveFilesWindowTest, ADroppedCurveFileOpensAndItsNameShowsAsWritten) {
    drop(writeRuffle("spirale-\xc3\xa9t\xc3\xa9.volutrix"));  // UTF-8, as file names are
    EXPECT_EQ(curveParams.family, Ruffle);
    EXPECT_EQ(commands.curveFiles.recentFiles().size(), 1u);
    ASSERT_NE(action(cmd::firstRecentFile), nullptr);
    EXPECT_EQ(action(cmd::firstRecentFile)->text(), QString::fromUtf8("&1 spirale-\u00e9t\u00e9.volutrix"));
}

TEST_F(CurveFilesWindowTest, SaveCurveAsWritesTheFileNamedInItsDialog) {
    sendMessage(window, Msg::Char, '4', 0);
    sendMessage(window, Msg::Char, 'N', 0);
    cycle();
    const std::string chosen = pathOf("saved");  // the extension is added
    whenModalOpens<QFileDialog>([this](QFileDialog* dialog) { choose(dialog, "saved"); });
    CurveWords shown{"?", "?"};
    whenWordsDialogOpens(nullptr, nullptr, true, &shown);
    clickMenuItem(cmd::saveCurveAs);
    cycle();
    EXPECT_EQ(shown.name, "");  // a curve of the Types menu has none
    EXPECT_EQ(shown.description, "");
    const CurveFileRead read = readCurveFile(chosen + ".volutrix");
    ASSERT_TRUE(read.ok) << read.error.field << " " << read.error.reason;
    EXPECT_EQ(read.record.family, "phone-cord");
    EXPECT_EQ(read.record.numSteps, 240);
    EXPECT_EQ(read.record.name, "");
    ASSERT_NE(action(cmd::firstRecentFile), nullptr);
    EXPECT_EQ(action(cmd::firstRecentFile)->text(), QStringLiteral("&1 saved.volutrix"));
}

// The opened file's name and description are offered, and what is typed
// over them is saved and stays with the curve.
TEST_F(CurveFilesWindowTest, SaveCurveAsOffersTheCurvesNameAndDescriptionToEdit) {
    const std::string path = pathOf("described.volutrix");
    std::ofstream(path) << R"({"version": 1, "name": "Ruffle", "description": "Twelve half-turns.",
                               "curve": {"family": "ruffle"}})";
    ASSERT_TRUE(commands.curveFiles.open(window, path));
    whenModalOpens<QFileDialog>([this](QFileDialog* dialog) { choose(dialog, "edited.volutrix"); });
    CurveWords shown;
    whenWordsDialogOpens("Ruffled \xce\xba", "Twelve half-turns,\nwide.", true, &shown);
    clickMenuItem(cmd::saveCurveAs);
    cycle();
    EXPECT_EQ(shown.name, "Ruffle");
    EXPECT_EQ(shown.description, "Twelve half-turns.");
    const CurveFileRead read = readCurveFile(pathOf("edited.volutrix"));
    ASSERT_TRUE(read.ok) << read.error.field << " " << read.error.reason;
    EXPECT_EQ(read.record.name, "Ruffled \xce\xba");
    EXPECT_EQ(read.record.description, "Twelve half-turns,\nwide.");
    EXPECT_EQ(curveWordsOfProgram().name, "Ruffled \xce\xba");
}

// Save Curve (Ctrl+S) writes a curve of no file through Save Curve As's
// dialogs; Tab in the description goes on to the next field, typing no tab.
TEST_F(CurveFilesWindowTest, SaveCurveOfACurveWithoutAFileAsksWhereAndTabLeavesTheDescription) {
    whenModalOpens<QFileDialog>([this](QFileDialog* dialog) { choose(dialog, "first.volutrix"); });
    bool tabMovedOn = false;
    whenModalOpens<QDialog>(
        [&](QDialog* dialog) {
            auto* description = dialog->findChild<QPlainTextEdit*>(QStringLiteral("description"));
            description->setFocus();
            QTest::keyClicks(description, QStringLiteral("ab"));
            QTest::keyClick(description, Qt::Key_Tab);
            tabMovedOn = !description->hasFocus() && description->toPlainText() == QStringLiteral("ab");
            dialog->accept();
        },
        "curveWordsDialog");
    clickMenuItem(cmd::saveCurve);
    cycle();
    EXPECT_TRUE(tabMovedOn);
    const CurveFileRead read = readCurveFile(pathOf("first.volutrix"));
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.record.description, "ab");
    EXPECT_EQ(commands.curveFiles.currentFile(), QFileInfo(QString::fromStdString(pathOf("first.volutrix"))).absoluteFilePath().toStdString());
}

TEST_F(CurveFilesWindowTest, CancelInTheNameAndDescriptionSavesNothing) {
    whenModalOpens<QFileDialog>([this](QFileDialog* dialog) { choose(dialog, "cancelled.volutrix"); });
    whenWordsDialogOpens("Never", nullptr, false);
    clickMenuItem(cmd::saveCurveAs);
    cycle();
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(pathOf("cancelled.volutrix"))));
    EXPECT_TRUE(commands.curveFiles.recentFiles().empty());
    EXPECT_TRUE(curveWordsOfProgram().name.empty());
}

TEST_F(CurveFilesWindowTest, AFileThatCannotBeShownIsAMessageBoxAndChangesNothing) {
    const std::string path = pathOf("bad.volutrix");
    std::ofstream(path) << R"({"version": 1, "curve": {"family": "helix"}, "view": {"lensAngle": 3.1}})";
    QString said;
    whenModalOpens<QMessageBox>([&said](QMessageBox* box) {
        said = box->text();
        box->accept();
    });
    drop(path);
    EXPECT_NE(said.indexOf(QString::fromStdString(path)), -1) << said.toStdString();
    EXPECT_NE(said.indexOf(QStringLiteral("the field view.lensAngle")), -1) << said.toStdString();
    EXPECT_EQ(curveParams.family, Pseudobaseball);
    EXPECT_TRUE(commands.curveFiles.recentFiles().empty());
    EXPECT_EQ(action(cmd::firstRecentFile), nullptr);
}

TEST_F(CurveFilesWindowTest, TheGalleryIsInTheTypesMenuWithItsDescriptions) {
    ASSERT_GE(commands.curveFiles.gallery().curves.size(), 13u);
    QAction* helix = action(cmd::firstGalleryCurve + 1);
    ASSERT_NE(helix, nullptr);
    EXPECT_EQ(helix->text(), QStringLiteral("Helix"));
    EXPECT_EQ(helix->statusTip().toStdString(), commands.curveFiles.gallery().curves[1].record.description);
    helix->trigger();  // as a click on it in Types > Gallery does
    cycle();
    EXPECT_EQ(curveParams.family, Custom);
    EXPECT_TRUE(isMenuItemChecked(getMenu(window), cmd::customCurve));
}

TEST_F(CurveFilesWindowTest, TheCommandLinesFileOpensAtStart) {
    // What the entry does with `volutrix FILE` once the window is shown.
    WindowCommands fresh;
    installCommandExtension(&fresh);
    fresh.startUp(window, writeRuffle("argument.volutrix"));
    cycle();
    EXPECT_EQ(curveParams.family, Ruffle);
    installCommandExtension(&commands);
}

// Two windows each read the list at start; each adds its files to what is
// in the settings when it writes, so neither loses the other's.
TEST_F(CurveFilesWindowTest, TwoWindowsKeepEachOthersRecentFiles) {
    const auto list = [](std::initializer_list<std::string> paths) {
        std::vector<std::string> entries;
        for (const std::string& path : paths) entries.push_back(QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString());
        return entries;
    };
    const auto stored = [] {
        std::vector<std::string> entries;
        for (const QString& path : QSettings(QStringLiteral("volutrix"), QStringLiteral("volutrix"))
                                       .value(QStringLiteral("recentCurveFiles"))
                                       .toStringList()) {
            entries.push_back(path.toStdString());
        }
        return entries;
    };
    CurveFiles second;  // started with the same empty list
    const std::string f1 = writeRuffle("f1.volutrix");
    const std::string f2 = writeRuffle("f2.volutrix");
    const std::string f3 = writeRuffle("f3.volutrix");
    ASSERT_TRUE(commands.curveFiles.open(window, f1));
    ASSERT_TRUE(second.open(window, f2));
    EXPECT_EQ(stored(), list({f2, f1}));
    EXPECT_EQ(second.recentFiles(), list({f2, f1}));

    // A third program writes the settings file itself, as another process does.
    const QString file = QSettings(QStringLiteral("volutrix"), QStringLiteral("volutrix")).fileName();
    const QString outside = folder.filePath(QStringLiteral("outside.conf"));
    {
        QSettings written(outside, QSettings::IniFormat);
        written.setValue(QStringLiteral("recentCurveFiles"),
                         QStringList{QString::fromStdString(pathOf("elsewhere.volutrix")),
                                     QString::fromStdString(f2), QString::fromStdString(f1)});
    }
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(outside, file));
    ASSERT_TRUE(commands.curveFiles.open(window, f3));
    EXPECT_EQ(stored(), list({f3, pathOf("elsewhere.volutrix"), f2, f1}));
    EXPECT_EQ(commands.curveFiles.recentFiles(), stored());
    EXPECT_EQ(action(cmd::firstRecentFile + 1)->text(), QStringLiteral("&2 elsewhere.volutrix"));
}

// Settings that cannot be written keep the list for this window only, and
// say so once, not at every file.
TEST_F(CurveFilesWindowTest, RecentFilesThatCannotBeKeptAreSaidOnce) {
    const std::string f1 = writeRuffle("f1.volutrix");
    const std::string f2 = writeRuffle("f2.volutrix");
    // Settings in a folder that cannot be made: under a file, not a folder
    // (a read-only folder would not stop a test run as root).
    std::ofstream(pathOf("plain")) << "a file";
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("plain/settings")));
    std::vector<QString> said;
    whenModalOpens<QMessageBox>([&said](QMessageBox* box) {
        said.push_back(box->text());
        box->accept();
    });
    drop(f1);
    drop(f2);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("The recent files cannot be kept for the next start: ")))
        << said[0].toStdString();
    EXPECT_NE(said[0].indexOf(folder.filePath(QStringLiteral("plain"))), -1) << said[0].toStdString();
    EXPECT_EQ(commands.curveFiles.recentFiles().size(), 2u);
    EXPECT_EQ(action(cmd::firstRecentFile)->text(), QStringLiteral("&1 f2.volutrix"));
}

// Whatever the settings file holds (another version's list, a torn write,
// bytes), the next file opened heads a list of at most four that is written
// whole and reads back as the window shows it.
TEST_F(CurveFilesWindowTest, AnySettingsFileGivesAListOfAtMostFourThatReadsBack) {
    const QString file = QSettings(QStringLiteral("volutrix"), QStringLiteral("volutrix")).fileName();
    const std::string opened = writeRuffle("opened.volutrix");
    const std::string absolute = QFileInfo(QString::fromStdString(opened)).absoluteFilePath().toStdString();
    const std::string valid =
        "[General]\nrecentCurveFiles=/a/1.volutrix, /b/2.volutrix, \"/c/3,x.volutrix\", /d/4.volutrix, "
        "/e/5.volutrix\nother=@Variant(\\0\\0\\0\\x7f)\n";
    std::mt19937 random(2027);
    for (int round = 0; round < 120; ++round) {
        std::string bytes;
        if (round % 4 == 0) {
            bytes.resize(random() % 400);
            for (char& c : bytes) c = static_cast<char>(random());
        } else {
            bytes = valid;
            for (int edit = 0; edit < 1 + static_cast<int>(random() % 6); ++edit) {
                const std::size_t at = random() % (bytes.size() + 1);
                if (random() % 2 == 0 && at < bytes.size()) {
                    bytes.erase(at, 1 + random() % 8);
                } else {
                    bytes.insert(at, 1, "=,\"\\[]\n\0@x"[random() % 11]);
                }
            }
        }
        QFile::remove(file);
        std::ofstream(file.toStdString(), std::ios::binary) << bytes;
        CurveFiles window2;  // a window started before the file was written
        ASSERT_TRUE(window2.open(window, opened)) << round;
        const std::vector<std::string>& list = window2.recentFiles();
        ASSERT_FALSE(list.empty()) << round;
        EXPECT_LE(list.size(), 4u) << round;
        EXPECT_EQ(list.front(), absolute) << round;
        EXPECT_EQ(std::count(list.begin(), list.end(), absolute), 1) << round;
        QSettings again(QStringLiteral("volutrix"), QStringLiteral("volutrix"));
        std::vector<std::string> stored;
        for (const QString& path : again.value(QStringLiteral("recentCurveFiles")).toStringList()) {
            stored.push_back(path.toStdString());
        }
        EXPECT_EQ(stored, list) << round << ": " << bytes;
    }
}

}  // namespace
}  // namespace vx::test
