#pragma once

#include <QScrollBar>
#include <QStyle>

#include "platform/window/window.h"

// A scroll bar of a window that speaks the program's scroll codes: an arrow
// click is a line step, a click in the trough a page step, dragging the
// thumb is thumb-track and releasing it thumb-position. The bar never moves
// its thumb on its own: the thumb shows the position the program set, and
// follows the pointer only while it is being dragged.
namespace vx {

class QtWindowBackend;

class ProgramScrollBar final : public QScrollBar {
public:
    ProgramScrollBar(Qt::Orientation orientation, Window& window, ScrollBar bar,
                     QtWindowBackend& backend, QWidget* parent);

    // Shows the range and the thumb position the program set.
    void showProgramState();

    // Where a part of the bar lies (an arrow, the trough, the thumb), in the
    // bar's own coordinates.
    QRect partRect(QStyle::SubControl part) const;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void onAction(int action);
    void onReleased();
    void post(ScrollCode code, int16 position);
    const ScrollBarState& programState() const;

    Window& window_;
    ScrollBar bar_;
    QtWindowBackend& backend_;
};

}  // namespace vx
