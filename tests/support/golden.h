// Golden images: a snapshot compared pixel for pixel with a reference picture kept in
// tests/golden/NAME.png.
//
// On a difference the reference and the snapshot are copied into the build's golden folder as
// NAME.png and NAME-ACTUAL.png, and the failure gives how many pixels differ and where. A missing
// reference is written into tests/golden once, for a person to look at and commit; the test
// fails until then.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/snapshot.h"

::testing::AssertionResult matchesGolden(const Snapshot& actual, const std::string& name);
