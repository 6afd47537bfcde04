#pragma once

#include <array>
#include <cstddef>

#include "platform/window/window_services.h"

namespace vx {

// A first-in first-out queue of messages in a fixed array: posting never
// touches the heap, and a full queue refuses the message.
template <int Capacity>
class MessageRing {
public:
    bool push(const MessageRecord& message) {
        if (count_ == Capacity) return false;
        slots_[static_cast<std::size_t>((head_ + count_) % Capacity)] = message;
        ++count_;
        return true;
    }

    bool pop(MessageRecord& out) {
        if (count_ == 0) return false;
        out = slots_[static_cast<std::size_t>(head_)];
        head_ = (head_ + 1) % Capacity;
        --count_;
        return true;
    }

    int size() const { return count_; }
    bool empty() const { return count_ == 0; }
    void clear() { head_ = count_ = 0; }

private:
    std::array<MessageRecord, Capacity> slots_{};
    int head_ = 0;
    int count_ = 0;
};

}  // namespace vx
