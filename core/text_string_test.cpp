/*
 * Runs both string types through appending, cutting and copying, including the cases where source
 * and target are the same string.
 */
#include "core/text_string.h"

#include <gtest/gtest.h>

#include <string>

namespace text_string_test {

TEST(Strings, NearAndFarStringOperations) {
    TextString a("abc");
    TextString b(3, 'x');
    a += b;
    EXPECT_STREQ(a.text(), "abcxxx");
    // Self-append: 6 characters become 12.
    a += a;
    EXPECT_EQ(a.length(), 12u);
    a.truncate(2);
    EXPECT_EQ(a, TextString("ab"));
    a.truncate(10);
    EXPECT_EQ(a.length(), 2u);

    FarTextString far;
    EXPECT_FALSE(far.isNull());
    EXPECT_EQ(far.length(), 0u);
    std::string long_text(200, 'q');
    far = long_text.c_str();
    EXPECT_EQ(far.length(), 200u);
    // 200 characters are cut to the 127 that fit the shared buffer.
    EXPECT_EQ(std::string(far.nearCopy()).size(), 127u);
    FarTextString copy(far);
    EXPECT_EQ(copy.length(), 200u);
}

}  // namespace text_string_test
