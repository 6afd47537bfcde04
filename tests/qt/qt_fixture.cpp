#include "tests/qt/qt_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <vector>

namespace vx::test {

namespace {

// The offscreen display says what it cannot do (raise a window, grab the
// keyboard) at every turn; that is no news to these tests.
QtMessageHandler defaultHandler = nullptr;
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QStringLiteral("This plugin does not support"))) return;
    if (defaultHandler != nullptr) defaultHandler(type, context, message);
}

// One QApplication for the whole run, on the offscreen display unless the
// caller chose another.
class QtEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        defaultHandler = qInstallMessageHandler(quietHandler);
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override {
        application_.reset();
        qInstallMessageHandler(defaultHandler);
    }

private:
    int argc_ = 1;
    char name_[16] = "qt_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] ::testing::Environment* const qtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// The chain of menus from the bar down to the action.
bool pathTo(QAction* target, QMenu* menu, std::vector<QMenu*>& path) {
    path.push_back(menu);
    for (QAction* a : menu->actions()) {
        if (a == target) return true;
        if (QMenu* sub = a->menu(); sub != nullptr && pathTo(target, sub, path)) return true;
    }
    path.pop_back();
    return false;
}

}  // namespace

void QtWindowTest::SetUp() {
    backend = std::make_unique<QtWindowBackend>();
    backend->setMessageBoxAutoAnswer(true);
    beginProgram({backend.get()});
}

void QtWindowTest::TearDown() {
    endProgram();
    backend.reset();
    QApplication::processEvents();
}

void QtWindowTest::cycle() {
    ProgramFixture::cycle();
    // Let the client view show the new frame.
    QApplication::processEvents();
}

QMainWindow* QtWindowTest::frame() const { return static_cast<QMainWindow*>(backend->frameOf(window)); }

QMenuBar* QtWindowTest::menuBar() const { return frame()->menuBar(); }

void QtWindowTest::clickMenuItem(uint16 itemId) {
    QAction* target = action(itemId);
    ASSERT_NE(target, nullptr) << "no menu item " << itemId;
    std::vector<QMenu*> path;
    QAction* entry = nullptr;
    for (QAction* a : menuBar()->actions()) {
        if (a->menu() != nullptr && pathTo(target, a->menu(), path)) {
            entry = a;
            break;
        }
    }
    ASSERT_NE(entry, nullptr) << "item " << itemId << " is in no drop-down";
    QTest::mouseClick(menuBar(), Qt::LeftButton, {}, menuBar()->actionGeometry(entry).center());
    for (size_t i = 0; i < path.size(); ++i) {
        QMenu* menu = path[i];
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << "menu did not open";
        QAction* next = i + 1 < path.size() ? path[i + 1]->menuAction() : target;
        const QPoint at = menu->actionGeometry(next).center();
        if (i + 1 < path.size()) {
            // Hovering opens a sub-menu; a click makes sure of it.
            QTest::mouseMove(menu, at);
            QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        } else {
            QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        }
    }
    QApplication::processEvents();
}

}  // namespace vx::test
