/*
 * Copies the view at the window's client size to the clipboard as an image; on failure it reports
 * why and leaves the clipboard as it was.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include "app/picture_export.h"
#include "platform/window/window.h"
#include "ui/export_dialogs.h"
#include "ui/export_fields.h"
#include "ui/window_commands.h"

namespace vx {

void copyPictureFromWindow(WindowHandle window) {
    PixelSurface picture;
    std::string error;
    if (!currentPicture(window->clientWidth, window->clientHeight, picture, error)) {
        reportExportFailure(dialogParent(window), "cannot copy the picture: " + error);
        return;
    }
    // 0x00BBGGRR is the bytes R, G, B, X in memory.
    const QImage image(reinterpret_cast<const uchar*>(picture.pixels.data()), picture.width, picture.height,
                       picture.width * 4, QImage::Format_RGBX8888);
    // `image` only borrows the memory of `picture`. Converting to another format gives an image
    // with its own pixels, which can outlive this function.
    QGuiApplication::clipboard()->setImage(image.convertToFormat(QImage::Format_RGB32));
}

}  // namespace vx
