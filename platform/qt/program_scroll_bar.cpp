#include "platform/qt/program_scroll_bar.h"

#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <algorithm>

#include "platform/qt/qt_backend.h"

namespace vx {

ProgramScrollBar::ProgramScrollBar(Qt::Orientation orientation, Window& window, ScrollBar bar,
                                   QtWindowBackend& backend, QWidget* parent)
    : QScrollBar(orientation, parent), window_(window), bar_(bar), backend_(backend) {
    // The window's scroll bars take no keyboard focus and offer no menu of
    // their own: typed keys are the program's characters.
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { onAction(action); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] { onReleased(); });
    showProgramState();
}

const ScrollBarState& ProgramScrollBar::programState() const {
    return bar_ == ScrollBar::Horizontal ? window_.horizontal : window_.vertical;
}

void ProgramScrollBar::showProgramState() {
    const ScrollBarState& state = programState();
    const int low = std::min<int>(state.minimum, state.maximum);
    const int high = std::max<int>(state.minimum, state.maximum);
    // The steps only size the thumb: what a click does is the program's.
    const int span = high - low;
    setPageStep(std::max(1, span / 8));
    setSingleStep(std::max(1, span / 32));
    setRange(low, high);
    // Setting the value emits no action, so nothing goes back to the program.
    if (!isSliderDown()) setValue(state.position);
}

QRect ProgramScrollBar::partRect(QStyle::SubControl part) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this);
}

void ProgramScrollBar::wheelEvent(QWheelEvent* event) {
    // A wheel would move the thumb with no scroll code for it.
    event->ignore();
}

void ProgramScrollBar::onAction(int action) {
    switch (action) {
        case SliderSingleStepSub: post(ScrollCode::LineUp, 0); break;
        case SliderSingleStepAdd: post(ScrollCode::LineDown, 0); break;
        case SliderPageStepSub: post(ScrollCode::PageUp, 0); break;
        case SliderPageStepAdd: post(ScrollCode::PageDown, 0); break;
        case SliderToMinimum: post(ScrollCode::Top, 0); break;
        case SliderToMaximum: post(ScrollCode::Bottom, 0); break;
        case SliderMove:
            if (isSliderDown()) {
                // The thumb follows the pointer while it is dragged.
                post(ScrollCode::ThumbTrack, static_cast<int16>(sliderPosition()));
                return;
            }
            break;
        default: break;
    }
    // Qt has already moved the thumb for the step; it goes back to where the
    // program keeps it, and moves when the program says so.
    setSliderPosition(programState().position);
}

void ProgramScrollBar::onReleased() {
    post(ScrollCode::ThumbPosition, static_cast<int16>(sliderPosition()));
    setValue(programState().position);
}

void ProgramScrollBar::post(ScrollCode code, int16 position) {
    const Msg message = bar_ == ScrollBar::Horizontal ? Msg::HScroll : Msg::VScroll;
    backend_.post(&window_, message, static_cast<WParam>(code),
                  makeLParam(static_cast<uint16>(position), 0));
}

}  // namespace vx
