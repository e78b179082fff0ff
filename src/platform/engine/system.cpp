/*
 * Hands out slot numbers from 0, without repeats across threads.
 */
#include "platform/engine/system.h"

#include <atomic>

namespace bc {

std::size_t System::next_slot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

}  // namespace bc
