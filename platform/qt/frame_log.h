#pragma once

#include <QElapsedTimer>
#include <QLoggingCategory>

// The frame log: with the category "volutrix.frames" enabled for debug
// output (QT_LOGGING_RULES="volutrix.frames.debug=true"), the Qt backend
// prints once a second how many frames reached the screen and how many new
// pictures the program handed over. Off by default, when counting costs one
// test of a flag.
namespace vx {

const QLoggingCategory& frameLog();

class FrameCounter {
public:
    // The client view painted the surface.
    void presented();
    // The program changed the surface's pixels.
    void surfaceUpdated();

private:
    void report();

    QElapsedTimer clock_;
    long presents_ = 0;
    long updates_ = 0;
};

}  // namespace vx
