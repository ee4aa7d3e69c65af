// The desktop tests run the real Qt window on a private X server: they start Xvfb themselves and are
// skipped (exit 77) only when it cannot start.
#include "desktop/xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    dfe::desktop::Xvfb server;
    if (!server.Started()) {
        std::cout << "SKIPPED: " << server.Failure() << '\n';
        return 77;
    }
    setenv("DISPLAY", server.Display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return RUN_ALL_TESTS();
}
