#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "app/custom_curve.h"

// Where a typed curve is compiled and checked, away from the window's
// thread, so typing never waits for a slow formula. One curve at a time: a
// newer one replaces one still waiting and abandons the one being checked.
namespace vx {

class TypedCurveWorker {
public:
    // `done` runs on the worker's thread with each check that ran to its
    // end (passed or refused) and the number `submit` gave it.
    using Done = std::function<void(std::shared_ptr<CheckedCustomCurve>, unsigned long ticket)>;
    explicit TypedCurveWorker(Done done);
    ~TypedCurveWorker();  // abandons what is outstanding and waits for the thread
    TypedCurveWorker(const TypedCurveWorker&) = delete;
    TypedCurveWorker& operator=(const TypedCurveWorker&) = delete;

    // Queues the check and build of `curve` with these numbers; returns its
    // ticket.
    unsigned long submit(const CustomCurve& curve, const CurveParams& numbers);
    // Nothing outstanding is delivered any more.
    void abandonAll();

private:
    void run();

    Done done_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<CheckedCustomCurve> waiting_;
    unsigned long waitingTicket_ = 0;
    unsigned long lastTicket_ = 0;
    bool stop_ = false;
    std::atomic<bool> abandon_{false};
    std::thread thread_;
};

}  // namespace vx
