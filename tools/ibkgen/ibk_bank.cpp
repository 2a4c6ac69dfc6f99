/*
 * Turns patch definitions in text form into the bytes of an instrument bank. parsePatches fills
 * the array line by line and succeeds only when the whole program range has been covered; ibkImage
 * then writes that array out in index order. The index is the program number in both steps, so the
 * lines of the text may come in any order.
 */
#include "tools/ibkgen/ibk_bank.h"

#include <sstream>

bool parsePatches(const std::string& text, std::array<IbkInstrument, 128>& bank,
                  std::string& error) {
    std::array<bool, 128> defined{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::string where = "line " + std::to_string(number) + ": ";
        // The comment is cut off before parsing, so a line holding nothing else counts as blank
        // below, yet still advances the line number used in messages.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream fields(line);
        int program;
        if (!(fields >> program)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            error = where + "expected a program number";
            return false;
        }
        if (program < 0 || program > 127) {
            error = where + "program out of 0..127";
            return false;
        }
        if (defined[program]) {
            error = where + "program " + std::to_string(program) + " defined twice";
            return false;
        }
        IbkInstrument& instrument = bank[program];
        instrument = IbkInstrument{};
        if (!(fields >> instrument.name) || instrument.name.size() > 8) {
            error = where + "expected a name of up to 8 characters";
            return false;
        }
        for (int i = 0; i < 11; ++i) {
            std::string hex;
            size_t used = 0;
            unsigned long value = 0;
            if (fields >> hex) {
                try {
                    value = std::stoul(hex, &used, 16);
                } catch (...) {
                    used = 0;
                }
            }
            // stoul stops at the first bad character: for "0G" it uses one of two characters, so
            // the length check rejects it. A missing field leaves used at 0.
            if (used == 0 || used != hex.size() || value > 0xFF) {
                error = where + "expected 11 register bytes in hexadecimal";
                return false;
            }
            instrument.bytes[i] = static_cast<uint8_t>(value);
        }
        int transpose = 0;
        if (fields >> transpose && (transpose < -48 || transpose > 48)) {
            error = where + "transpose out of -48..48";
            return false;
        }
        // Stored in two's complement, so -12 becomes 0xF4. A line that ends after the register
        // bytes keeps 0.
        instrument.bytes[12] = static_cast<uint8_t>(static_cast<int8_t>(transpose));
        defined[program] = true;
    }
    for (int program = 0; program < 128; ++program) {
        if (!defined[program]) {
            error = "program " + std::to_string(program) + " is not defined";
            return false;
        }
    }
    return true;
}

std::vector<uint8_t> ibkImage(const std::array<IbkInstrument, 128>& bank) {
    std::vector<uint8_t> image = {'I', 'B', 'K', 0x1A};
    for (const IbkInstrument& instrument : bank) {
        image.insert(image.end(), instrument.bytes.begin(), instrument.bytes.end());
    }
    for (const IbkInstrument& instrument : bank) {
        // Nine zeroed bytes take at most eight characters, so the name always ends in a zero.
        uint8_t name[9] = {};
        for (size_t i = 0; i < instrument.name.size() && i < 8; ++i) {
            name[i] = static_cast<uint8_t>(instrument.name[i]);
        }
        image.insert(image.end(), name, name + 9);
    }
    return image;
}
