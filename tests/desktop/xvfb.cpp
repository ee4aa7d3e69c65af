#include "desktop/xvfb.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace dfe::desktop {

Xvfb::Xvfb() {
    int fds[2];
    if (pipe(fds) != 0) {
        failure_ = "no pipe for Xvfb";
        return;
    }
    pid_ = fork();
    if (pid_ < 0) {
        failure_ = "could not fork Xvfb";
        close(fds[0]);
        close(fds[1]);
        return;
    }
    if (pid_ == 0) {
        // Xvfb writes the display number it chose to this descriptor once it accepts clients. It goes with
        // the test, also when the test dies.
        close(fds[0]);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    // A slow machine may take a few seconds to bring the server up.
    while (poll(&wait, 1, 20000) > 0) {
        char ch = 0;
        const ssize_t n = read(fds[0], &ch, 1);
        if (n <= 0 || ch == '\n') break;
        number += ch;
    }
    close(fds[0]);
    if (number.empty()) {
        failure_ = "Xvfb did not start (is the xvfb package installed? scripts/setup installs it)";
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return;
    }
    display_ = ":" + number;
}

Xvfb::~Xvfb() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace dfe::desktop
