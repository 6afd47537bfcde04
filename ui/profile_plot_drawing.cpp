#include "ui/profile_plot_drawing.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>
#include <clocale>
#include <memory>

#include "ui/profile_chart.h"

namespace vx {

namespace {

// A program without a window (the tool) draws the chart on Qt's offscreen
// platform; the locale stays the C one for every number it prints.
// Qt's own notes (no runtime folder, fonts) are no business of the tool's
// standard error; its failures still are.
void onlyFailures(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

std::unique_ptr<QApplication> applicationIfNone() {
    if (QCoreApplication::instance() != nullptr) return nullptr;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(onlyFailures);
    static int argc = 1;
    static char name[] = "volutrix-render";
    static char* argv[] = {name, nullptr};
    auto app = std::make_unique<QApplication>(argc, argv);
    std::setlocale(LC_ALL, "C");
    return app;
}

void renderChart(QGraphicsScene& scene, QPainter& painter, int width, int height) {
    scene.render(&painter, QRectF(0, 0, width, height), QRectF(0, 0, width, height));
}

}  // namespace

// The plot's picture, drawn as the program has always drawn it.
bool drawProfilePlot(const FrameProfile& profile, const PlotPicture& picture, bool png, std::string& out,
                     std::string& error) {
    const std::unique_ptr<QApplication> app = applicationIfNone();
    QByteArray bytes;
    {
        ProfileChart chart;
        chart.setProfile(profile);
        if (picture.marker) {
            chart.setMarker(*picture.marker);
        } else {
            chart.markerSeries()->setVisible(false);
        }
        QGraphicsScene scene;
        QChart* drawn = chart.release();  // the scene's now
        scene.addItem(drawn);
        drawn->setPos(0, 0);
        drawn->resize(picture.width, picture.height);
        scene.setSceneRect(0, 0, picture.width, picture.height);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (png) {
            QImage image(picture.width, picture.height, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                renderChart(scene, painter, picture.width, picture.height);
            }
            if (!image.save(&buffer, "PNG")) {
                error = "the plot could not be encoded as PNG";
                return false;
            }
        } else {
            QSvgGenerator generator;
            generator.setOutputDevice(&buffer);
            generator.setSize(QSize(picture.width, picture.height));
            generator.setViewBox(QRect(0, 0, picture.width, picture.height));
            generator.setTitle(QString::fromUtf8("κ(s) and τ(s)"));
            QPainter painter(&generator);
            renderChart(scene, painter, picture.width, picture.height);
        }
    }
    out.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

}  // namespace vx
