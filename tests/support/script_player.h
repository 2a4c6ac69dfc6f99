// Input scripts played by the machine layer inside a test program, as the program plays
// KORVA_SCRIPT.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/script.h"
#include "tests/support/input_script.h"

// Loads the script; a fault in it fails the test.
inline void playScript(const std::string& text) {
    std::string error;
    ASSERT_TRUE(platform::loadScript(text, error)) << error;
}
