// The program in a locale whose decimal mark is a comma (run through
// tests/support/with_comma_locale.sh, which makes one): the window's fields, every writer
// and the command line still read and write "0.3", as in the C locale.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <clocale>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/command_extension.h"
#include "app/custom_curve.h"
#include "app/exact_values.h"
#include "app/message_boxes.h"
#include "curve/curve_params.h"
#include "io/curve_file.h"
#include "io/ribbon_export.h"
#include "io/ribbon_glb.h"
#include "io/solid_ribbon_stl.h"
#include "resources/command_ids.h"
#include "tests/qt/qt_fixture.h"
#include "tools/render_options.h"
#include "ui/window_commands.h"

namespace vx::test {
namespace {

// The toolkit took the user's locale at start-up, as the window does.
void expectCommaLocale() {
    // Without this check the tests could pass in the C locale and prove nothing, since both forms
    // would then be the same.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",")
        << "not in a comma locale: run through with_comma_locale.sh";
}

// What `write` puts in a file, in the locale the program runs in and in the
// C locale.
struct Written {
    std::string here;
    std::string inC;
};

// Collects what `write` puts out in a memory stream. A `write` that returns false fails the test,
// but the text gathered so far is still returned.
std::string capture(const std::function<bool(std::FILE*)>& write) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&data, &size);
    // EXPECT_ with a plain return, because ASSERT_ can only be used in a function returning void.
    EXPECT_NE(out, nullptr);
    if (out == nullptr) return {};
    EXPECT_TRUE(write(out));
    // The buffer and its size are only sure to be current after a flush or close, so the stream is
    // closed before they are read. The buffer then belongs to this function, which frees it.
    std::fclose(out);
    // Built with the size, so that zero bytes inside the binary formats do not cut the text short.
    std::string text(data, size);
    std::free(data);
    return text;
}

// Calls `write` twice, first in the current locale and then in the C locale, so it must give the
// same output when repeated.
Written writeBoth(const std::function<bool(std::FILE*)>& write) {
    Written written;
    written.here = capture(write);
    // The string from setlocale may be overwritten by the next call, so it is copied. Without the
    // restore below, the rest of the program would run on in the C locale.
    const std::string user = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    written.inC = capture(write);
    std::setlocale(LC_ALL, user.c_str());
    return written;
}

// Samples with fractions in every coordinate.
std::vector<RibbonSample> fractionalSamples() {
    std::vector<RibbonSample> samples;
    for (int i = 0; i < 4; ++i) {
        // t runs 0.25, 0.35, 0.45, 0.55. The first point is therefore (0.25, -0.25 / 3, 0.125),
        // which the OBJ check at the end of the writers' test looks for.
        const double t = 0.25 + 0.1 * i;
        samples.push_back(RibbonSample{{t, -t / 3.0, 0.5 * t}, {t + 0.3, 0.125, -0.75}, {0.0, 0.6, 0.8}});
    }
    return samples;
}

TEST(CommaLocale, EveryWriterWritesTheCForm) {
    expectCommaLocale();
    const std::vector<RibbonSample> samples = fractionalSamples();
    // The view is given a pointer into `samples`, which must stay alive and unchanged while the
    // writers run.
    const RibbonView view{samples.data(), static_cast<int>(samples.size()), {0.5, 0.25, -0.125}, 1.5};
    const FaceColors colors{rgb(200, 30, 10), rgb(10, 30, 200)};
    CurveFileRecord record;
    record.family = customFamilyName;
    record.kappaExpression = "0.5*s";
    record.tauExpression = "sin(1.5*s)";
    record.a = 0.25;
    record.width = 0.3;
    record.stepSize = 0.1;
    record.view.distance = 7.5;
    record.view.lensAngle = 0.6;

    struct Writer {
        const char* name;
        std::function<bool(std::FILE*)> write;
        // False for the binary formats, where searching for "0." would mean nothing.
        bool text;
    };
    // The order matters at one place: the OBJ check below takes the writer at index 1.
    const Writer writers[] = {
        {"CSV", [&](std::FILE* out) { return writeRibbonCsv(out, view); }, true},
        {"OBJ", [&](std::FILE* out) { return writeRibbonObj(out, view); }, true},
        {"OBJ with materials",
         [&](std::FILE* out) { return writeRibbonObjWithMaterials(out, view, "r.mtl"); }, true},
        {"MTL", [&](std::FILE* out) { return writeRibbonMtl(out, colors); }, true},
        {"STL", [&](std::FILE* out) { return writeSolidRibbonStl(out, view, 0.05, 12.5); }, false},
        {"glTF",
         [&](std::FILE* out) {
             std::string error;
             return writeRibbonGlb(out, view, colors, error);
         },
         false},
        {"curve file",
         [&](std::FILE* out) {
             std::string text;
             CurveFileError error;
             // A record that cannot be formatted stops here, and the false result fails the check
             // in capture.
             return formatCurveFile(record, text, error) && std::fputs(text.c_str(), out) >= 0;
         },
         true},
        {"params",
         [&](std::FILE* out) {
             char text[256];
             formatCurrentParams(text, sizeof text);
             return std::fputs(text, out) >= 0;
         },
         true},
        {"refusal",
         [&](std::FILE* out) {
             CustomCurveRefusal refusal;
             refusal.kind = CustomCurveRefusal::Kind::NotFinite;
             refusal.value = std::numeric_limits<double>::infinity();
             // The infinite value has no decimal mark, so this 0.1 is the fraction the search for
             // "0." relies on.
             refusal.s = 0.1;
             refusal.step = 1;
             return std::fputs(describeRefusal(refusal).c_str(), out) >= 0;
         },
         true},
    };
    for (const Writer& writer : writers) {
        const Written written = writeBoth(writer.write);
        // Two empty outputs would compare equal, so emptiness is ruled out first.
        EXPECT_FALSE(written.here.empty()) << writer.name;
        EXPECT_EQ(written.here, written.inC) << writer.name;
        if (writer.text) {
            // Shows that a fraction was really written. Text holding whole numbers alone would
            // match in both locales whatever the writer did.
            EXPECT_NE(written.here.find("0."), std::string::npos) << writer.name;
        }
    }
    // The OBJ's numbers, whole: a comma there would split them.
    const std::string obj = writeBoth(writers[1].write).here;
    EXPECT_NE(obj.find("\nv 0.25 -0.083333333333333329 0.125\n"), std::string::npos) << obj;
}

TEST(CommaLocale, CurveFilesAndTheCommandLineReadTheCForm) {
    expectCommaLocale();
    // Covers a plain fraction and one with an exponent. The results are compared exactly, so each
    // must be read as the same double the compiler makes of 0.35 and 0.15.
    CurveFileRead read = parseCurveFile(
        R"({"version": 1, "curve": {"family": "helix"}, "numbers": {"width": 0.35, "stepSize": 1.5e-1}})");
    ASSERT_TRUE(read.ok) << read.error.field << ": " << read.error.reason;
    EXPECT_EQ(read.record.width, 0.35);
    EXPECT_EQ(read.record.stepSize, 0.15);

    // Nine words: the program's name and four options with a value each.
    const char* argv[] = {"volutrix-render", "--width", "0.45", "--param", "a=2.5", "--scale", "12.5",
                          "--thickness", "0.02"};
    RenderOptions options;
    std::string error;
    ASSERT_EQ(parseRenderOptions(9, argv, options, error), ParseResult::Run) << error;
    EXPECT_EQ(options.width, 0.45);
    EXPECT_EQ(options.parameters[0], 2.5);
    EXPECT_EQ(options.scale, 12.5);
    EXPECT_EQ(options.thickness, 0.02);
    // The user's locale would read this as 0.45. The command line must refuse it all the same and
    // quote the word as given.
    const char* comma[] = {"volutrix-render", "--width", "0,45"};
    EXPECT_EQ(parseRenderOptions(3, comma, options, error), ParseResult::Error);
    EXPECT_EQ(error, "bad value for --width: '0,45' (not a number)");
}

// Opens the real window with its command extension for the tests below. They send a command, type
// into the dialog's fields, and let settle() finish the pending work before they look at labels or
// curveParams.
class CommaLocaleWindow : public QtWindowTest {
protected:
    void SetUp() override {
        QtWindowTest::SetUp();
        // Installed before the window starts. The extension is handed the address of a member, so
        // TearDown takes it out again before the fixture is destroyed, and after the window's own
        // teardown.
        installCommandExtension(&commands_);
        startAndSettle();
    }
    void TearDown() override {
        QtWindowTest::TearDown();
        installCommandExtension(nullptr);
    }
    // Returns null when no child has that name after one cycle, so callers check the result before
    // using it.
    QWidget* openDialog(uint16 command, const char* name) {
        sendMessage(window, Msg::Command, command, 0);
        cycle();
        return frame()->findChild<QWidget*>(QString::fromLatin1(name));
    }
    // Replaces a field's text by key events rather than setText, so the field goes through the
    // same validation and editing signals as for a user. It ends with settle(), so reasons and
    // errors can be read at once.
    void typeInto(QWidget* dialog, const char* field, const char* text) {
        auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(field));
        ASSERT_NE(edit, nullptr) << field;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QString::fromLatin1(text));
        settle();
    }
    // Waits up to ten seconds for each open dialog to clear its "applyPending" property. A dialog
    // without the property reads as false and passes straight away.
    void settle() {
        QApplication::processEvents();
        QList<QWidget*> pending;
        for (QDialog* dialog : frame()->findChildren<QDialog*>()) pending << dialog;
        // Looked up by name as a plain widget, so the panel is waited for even if it is not a
        // QDialog.
        if (QWidget* panel = frame()->findChild<QWidget*>(QStringLiteral("customCurvePanel"))) pending << panel;
        for (QWidget* dialog : pending) {
            EXPECT_TRUE(QTest::qWaitFor(
                [this, dialog] {
                    // The wait itself has to drive the program's cycle, since work that is pending
                    // may need it to finish.
                    cycle();
                    return !dialog->property("applyPending").toBool();
                },
                10000));
        }
        cycle();
    }
    void pressOk(QWidget* dialog) {
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        settle();
    }
    // A missing label gives a text that is not empty, so it fails a check for an expected reason
    // and also a check that there is no error.
    static QString labelText(QWidget* dialog, const char* name) {
        auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name));
        return label != nullptr ? label->text() : QStringLiteral("<no label>");
    }

    WindowCommands commands_;
};

TEST_F(CommaLocaleWindow, SetValuesTakesItsPrefilledFieldsAndTypedFractions) {
    expectCommaLocale();
    QWidget* dialog = openDialog(cmd::setValues, "setValuesDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLineEdit*>("width")->text(), "0.3");
    EXPECT_EQ(dialog->findChild<QLineEdit*>("stepSize")->text(), "0.1");
    // The comma form must be refused even though the user's locale writes fractions that way. The
    // next entry replaces it, so OK finds only valid fields.
    typeInto(dialog, "width", "0,55");
    EXPECT_EQ(labelText(dialog, "widthReason"), "not a number");
    typeInto(dialog, "width", "0.55");
    typeInto(dialog, "kappaMultiplier", "1.25");
    pressOk(dialog);
    // The dialog is looked up again by name, since an accepted one is gone and the old pointer
    // must not be used.
    EXPECT_EQ(frame()->findChild<QDialog*>("setValuesDialog"), nullptr) << "a field was refused";
    EXPECT_EQ(curveParams.width, 0.55);
    // Never typed here: the prefilled "0.1" has to read back as the same number.
    EXPECT_EQ(curveParams.stepSize, 0.1);
    EXPECT_EQ(curveParams.kappaMultiplier, 1.25);
}

TEST_F(CommaLocaleWindow, CustomCurveNumbersShowAndReadTheCForm) {
    expectCommaLocale();
    QWidget* dialog = openDialog(cmd::customCurve, "customCurvePanel");
    ASSERT_NE(dialog, nullptr);
    const QList<QDoubleSpinBox*> boxes = dialog->findChildren<QDoubleSpinBox*>();
    ASSERT_FALSE(boxes.isEmpty());
    // Each shows its whole number in the C form: the text reads back as
    // the box's value, and a fraction has its point.
    for (QDoubleSpinBox* box : boxes) {
        EXPECT_FALSE(box->text().contains(',')) << box->text().toStdString();
        EXPECT_EQ(box->text().toDouble(), box->value()) << box->text().toStdString();
    }
    // A typed value in the C form is read as such.
    auto* box = dialog->findChild<QDoubleSpinBox*>(QStringLiteral("value_a"));
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->selectAll();
    // The first key replaces the selected text, so no Backspace is needed.
    QTest::keyClicks(box, QStringLiteral("0.75"));
    settle();
    EXPECT_EQ(box->value(), 0.75);
    EXPECT_EQ(box->text(), QStringLiteral("0.75"));

    // Two fractions in one expression, so a decimal mark misread in either place would show as an
    // error.
    typeInto(dialog, "kappaField", "0.5*s+1.25");
    EXPECT_TRUE(labelText(dialog, "kappaError").isEmpty()) << labelText(dialog, "kappaError").toStdString();
    EXPECT_EQ(curveParams.family, Custom);
}

}  // namespace
}  // namespace vx::test
