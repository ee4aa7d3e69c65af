#pragma once

#include <string>
#include <sys/types.h>

namespace dfe::desktop {

// A private X server (Xvfb) on a display number it picks itself, for tests that need a real window system.
// Stopped when the object goes.
class Xvfb {
public:
    Xvfb();
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool Started() const { return !display_.empty(); }
    // ":N" once started.
    const std::string& Display() const { return display_; }
    // Why it did not start.
    const std::string& Failure() const { return failure_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string failure_;
};

} // namespace dfe::desktop
