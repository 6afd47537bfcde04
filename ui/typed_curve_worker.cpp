/*
 * Runs curve checks one after another on a thread of its own, keeping just the newest request.
 * submit fills the single waiting slot and raises abandon_; run empties the slot, checks the curve
 * and delivers it if its ticket is still the latest.
 */
#include "ui/typed_curve_worker.h"

#include <utility>

namespace vx {

TypedCurveWorker::TypedCurveWorker(Done done) : done_(std::move(done)), thread_([this] { run(); }) {}

TypedCurveWorker::~TypedCurveWorker() {
    {
        // Set under the lock, so the thread cannot miss the wake-up between testing stop_ and
        // going to sleep.
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        waiting_.reset();
        abandon_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

unsigned long TypedCurveWorker::submit(const CustomCurve& curve, const CurveParams& numbers) {
    unsigned long ticket = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        waiting_.emplace();
        waiting_->curve = curve;
        waiting_->numbers = numbers;
        ticket = waitingTicket_ = ++lastTicket_;
        // The check under way is for an older edit.
        abandon_ = true;
    }
    wake_.notify_one();
    return ticket;
}

void TypedCurveWorker::abandonAll() {
    const std::lock_guard<std::mutex> lock(mutex_);
    waiting_.reset();
    // Makes the ticket of a check that has already finished out of date, so run drops it.
    ++lastTicket_;
    abandon_ = true;
}

void TypedCurveWorker::run() {
    for (;;) {
        auto job = std::make_shared<CheckedCustomCurve>();
        unsigned long ticket = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || waiting_.has_value(); });
            if (stop_) return;
            *job = std::move(*waiting_);
            waiting_.reset();
            ticket = waitingTicket_;
            // Set under the lock that submit takes: a newer edit from here
            // on abandons this check.
            abandon_ = false;
        }
        checkCustomCurveAway(*job, &abandon_);
        if (job->refusal.kind == CustomCurveRefusal::Kind::Abandoned) continue;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (ticket != lastTicket_) continue;  // a newer one is on its way
        }
        // Called with the mutex released, so the callback may itself call submit.
        done_(std::move(job), ticket);
    }
}

}  // namespace vx
