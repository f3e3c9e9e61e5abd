#pragma once
// Test helper: tests that need the X server skip without one, unless QM_REQUIRE_DISPLAY is set
// (as test.sh sets it), which makes the missing display a failure.

#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/X11_Client.h"

// In a fixture's SetUp: `if (!display_for_test()) return;`.
inline bool display_for_test()
{
    if (display_available())
        return true;
    // Both record their outcome in the running test, so that its body does not run.
    if (std::getenv("QM_REQUIRE_DISPLAY"))
        [] { FAIL() << "no X display (DISPLAY is not set)"; }();
    else
        [] { GTEST_SKIP() << "no X display"; }();
    return false;
}
