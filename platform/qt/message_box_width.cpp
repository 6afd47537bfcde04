#include "platform/qt/message_box_width.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

namespace vx {

void fitOneLineText(QMessageBox& box) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr || label->text().contains(QLatin1Char('\n'))) return;
    const QScreen* screen = box.screen() != nullptr ? box.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    // Qt keeps a line up to this wide whole (its soft limit), and makes no
    // box wider than the widest, less room for the icon and the margins.
    const int free = screen->availableGeometry().width();
    const int keptWhole = std::min(free / 2, 500);
    const int widest = free <= 1024 ? free : std::min(free - 480, 1000);
    const int iconRoom = label->fontMetrics().height() * 5;
    // One pixel more than the line's advance: a line exactly as wide as
    // its room may still wrap after rounding.
    const int line = label->fontMetrics().horizontalAdvance(label->text()) + 1;
    if (line <= keptWhole) return;
    label->setMinimumWidth(std::max(0, std::min(line, widest - iconRoom)));
}

}  // namespace vx
