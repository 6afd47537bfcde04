#include "platform/qt/stock_icons.h"

#include <QApplication>
#include <QStyle>

namespace vx {

QIcon stockIcon(StockIcon icon) {
    switch (icon) {
        case StockIcon::Application: {
            const QIcon themed = QIcon::fromTheme(QStringLiteral("application-x-executable"));
            if (!themed.isNull()) return themed;
            return QApplication::style()->standardIcon(QStyle::SP_DesktopIcon);
        }
    }
    return {};
}

}  // namespace vx
