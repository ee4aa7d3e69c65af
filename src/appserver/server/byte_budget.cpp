/*
 * Lock-free accounting of request bytes: ByteBudget keeps the shared total and the peak, and
 * HeldBytes keeps one request's share so it can return it whole.
 */
#include "appserver/server/byte_budget.h"

namespace dfe::appserver {

bool ByteBudget::Take(size_t bytes) {
    size_t held = held_.load();
    do {
        // The test is written as a difference, so held + bytes can never overflow.
        if (bytes > limit_ - held) return false;
    } while (!held_.compare_exchange_weak(held, held + bytes));
    size_t peak = peak_.load();
    while (held + bytes > peak && !peak_.compare_exchange_weak(peak, held + bytes)) {
    }
    return true;
}

void ByteBudget::Give(size_t bytes) {
    held_.fetch_sub(bytes);
}

bool HeldBytes::Take(size_t bytes) {
    if (!budget_.Take(bytes)) return false;
    held_ += bytes;
    return true;
}

void HeldBytes::Release() {
    budget_.Give(held_);
    held_ = 0;
}

} // namespace dfe::appserver
