#include "platform/qt/stock_icons.h"

#include <QApplication>
#include <QStyle>

// The built-in icon's initialiser lives outside every namespace.
static void initialiseIconResource() { Q_INIT_RESOURCE(volutrix_icon); }

namespace vx {

QIcon programIcon() {
    initialiseIconResource();
    // The ribbon picture the desktop entry shows, built into the program
    // (it needs Qt's SVG support to be drawn).
    const QIcon own(QStringLiteral(":/volutrix/volutrix.svg"));
    if (!own.pixmap(QSize(32, 32)).isNull()) return own;
    const QIcon themed = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    if (!themed.isNull()) return themed;
    return QApplication::style()->standardIcon(QStyle::SP_DesktopIcon);
}

QIcon stockIcon(StockIcon icon) {
    switch (icon) {
        case StockIcon::Application: return programIcon();
    }
    return {};
}

}  // namespace vx
