#pragma once

#include <atomic>
#include <cstddef>

namespace dfe::appserver {

// The memory that requests in flight may hold together. Bytes are taken as they arrive, never as a frame
// header announces them, and given back when the answer has gone; a request that would pass the limit is
// turned away as busy.
class ByteBudget {
public:
    explicit ByteBudget(size_t limit) : limit_(limit) {}
    ByteBudget(const ByteBudget&) = delete;
    ByteBudget& operator=(const ByteBudget&) = delete;

    bool Take(size_t bytes);
    void Give(size_t bytes);
    size_t Held() const { return held_.load(); }
    // The most ever held at once.
    size_t Peak() const { return peak_.load(); }
    size_t Limit() const { return limit_; }

private:
    const size_t limit_;
    std::atomic<size_t> held_{0};
    std::atomic<size_t> peak_{0};
};

// Bytes held for one request, given back when it goes.
class HeldBytes {
public:
    explicit HeldBytes(ByteBudget& budget) : budget_(budget) {}
    ~HeldBytes() { Release(); }
    HeldBytes(const HeldBytes&) = delete;
    HeldBytes& operator=(const HeldBytes&) = delete;

    bool Take(size_t bytes);
    void Release();

private:
    ByteBudget& budget_;
    size_t held_ = 0;
};

} // namespace dfe::appserver
