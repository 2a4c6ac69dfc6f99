/*
 * Checks the parser and the image layout against a complete generated bank, then the error
 * messages against small broken inputs, and last the patch file delivered with the sources. A
 * broken case differs from a valid definition in one respect, so the expected message shows which
 * check stopped it.
 */
#include "tools/ibkgen/ibk_bank.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace ibk_bank_test {

std::string fullBank() {
    std::string text = "# comment\n\n";
    for (int p = 0; p < 128; ++p) {
        text += std::to_string(p) + " P" + std::to_string(p) +
                " 01 02 03 04 05 06 07 08 09 0A 0B -12\n";
    }
    return text;
}

TEST(IbkBank, LaysOutInstrumentsThenNames) {
    std::array<IbkInstrument, 128> bank;
    std::string error;
    ASSERT_TRUE(parsePatches(fullBank(), bank, error)) << error;
    std::vector<uint8_t> image = ibkImage(bank);
    ASSERT_EQ(image.size(), 4u + 128 * 16 + 128 * 9);
    EXPECT_EQ(std::string(image.begin(), image.begin() + 4), "IBK\x1A");
    // Program 5 starts at 4 + 16 * 5 = 84. Its register bytes take offsets 0 to 10, and the
    // transpose sits at 12.
    EXPECT_EQ(image[4 + 16 * 5 + 0], 0x01);
    EXPECT_EQ(image[4 + 16 * 5 + 10], 0x0B);
    EXPECT_EQ(image[4 + 16 * 5 + 12], 0xF4) << "transpose -12";
    // Reading the name as a C string also checks the zero that ends it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[4 + 2048 + 9 * 127])), "P127");
}

TEST(IbkBank, RejectsBrokenDefinitionsNamingTheLine) {
    const struct {
        std::string text, error;
    } cases[] = {
        {"0 A 01 02\n", "line 1: expected 11 register bytes in hexadecimal"},
        {"0 A 01 02 03 04 05 06 07 08 09 0A 0G\n", "line 1: expected 11 register bytes"},
        {"200 A 01 02 03 04 05 06 07 08 09 0A 0B\n", "line 1: program out of 0..127"},
        {fullBank() + "5 X 01 02 03 04 05 06 07 08 09 0A 0B\n", "defined twice"},
        {"0 TOOLONGNAME 01 02 03 04 05 06 07 08 09 0A 0B\n", "name of up to 8"},
        {"0 A 01 02 03 04 05 06 07 08 09 0A 0B\n", "program 1 is not defined"},
    };
    for (const auto& c : cases) {
        std::array<IbkInstrument, 128> bank;
        std::string error;
        EXPECT_FALSE(parsePatches(c.text, bank, error));
        // A substring match lets a case leave out the line prefix.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// KORVA_SOURCE_DIR must be set in the environment to the root of the sources.
TEST(IbkBank, DeliveredPatchesAreComplete) {
    std::ifstream in(std::string(std::getenv("KORVA_SOURCE_DIR")) +
                     "/data/instruments/gm_patches.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::array<IbkInstrument, 128> bank;
    std::string error;
    EXPECT_TRUE(parsePatches(text.str(), bank, error)) << error;
}

}  // namespace ibk_bank_test
