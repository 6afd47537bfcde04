#pragma once

#include <QElapsedTimer>
#include <QLoggingCategory>

// The frame log: with the category "volutrix.frames" enabled for debug
// output (QT_LOGGING_RULES="volutrix.frames.debug=true"), the Qt backend
// prints once a second how many frames reached the screen and how many new
// pictures the program handed over. Off by default, when counting costs one
// test of a flag. The first picture on the screen is logged too, once.
namespace vx {

const QLoggingCategory& frameLog();

class FrameCounter {
public:
    // The client view painted the surface.
    void presented();
    // The program changed the surface's pixels.
    void surfaceUpdated();

    // Everything counted since the start, whatever the once-a-second lines
    // cover: a measurement takes these at its start and end.
    long presentsSoFar() const { return presentsSoFar_; }
    long updatesSoFar() const { return updatesSoFar_; }

private:
    void report();

    QElapsedTimer clock_;
    long presents_ = 0;
    long updates_ = 0;
    long presentsSoFar_ = 0;
    long updatesSoFar_ = 0;
};

}  // namespace vx
