// The manual as the viewer shows it: every numbered heading reachable with Chapter, Section and
// Item, and every line fitting the text window.

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>
#include <tuple>

#include "docviewer/doc_text.h"

namespace korvadoc {
namespace manual_test {

std::string manualPath() {
    return KORVADOC_MANUAL;
}

// The line as shown: control bytes dropped, tabs as eight blanks.
std::string shown(const std::string& line) {
    // A colour mark is byte 3 and two digits, dropped as three bytes: byte 3, 07, Hi leaves "Hi".
    // Without two digits after it only byte 3 goes, and what follows stays as text.
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\x03') {
            if (i + 2 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1])) &&
                std::isdigit(static_cast<unsigned char>(line[i + 2]))) {
                i += 2;
            }
        } else if (c == '\x04' || c == '\x01') {
        } else if (c == '\t') {
            text += "        ";
        } else {
            text += c;
        }
    }
    return text;
}

struct Number {
    int chapter, section, item;
    // Compares chapter, then section, then item, so the order of the fields matters; std::set in
    // the order test relies on it.
    auto operator<=>(const Number&) const = default;
    std::string text() const {
        return std::to_string(chapter) + "." + std::to_string(section) + "." + std::to_string(item);
    }
};

// The number of a heading line: "a.b.c Title", blanks allowed before it.
std::optional<Number> headingNumber(const std::string& line) {
    // On an empty or blank line this is npos; the bounds test below then fails, no digit is read
    // and the line is no heading.
    std::size_t at = line.find_first_not_of(' ');
    int parts[3];
    for (int k = 0; k < 3; ++k) {
        std::size_t start = at;
        while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
        // At most three digits a part, so stoi cannot overflow; 1234.1.1 is not taken as a number.
        if (at == start || at - start > 3) return std::nullopt;
        parts[k] = std::stoi(line.substr(start, at - start));
        char end = k < 2 ? '.' : ' ';
        if (at >= line.size() || line[at] != end) return std::nullopt;
        ++at;
    }
    // Exactly one blank and then a title must follow, so a bare number is not a heading.
    if (at >= line.size() || line[at] == ' ') return std::nullopt;
    return Number{parts[0], parts[1], parts[2]};
}

class Manual : public ::testing::Test {
  protected:
    void SetUp() override {
        LoadResult loaded = loadDocText(manualPath());
        ASSERT_EQ(loaded.status, LoadStatus::kOk) << manualPath();
        text_ = loaded.text;
        for (int i = 0; i < text_.lineCount(); ++i) {
            // Matches on the shown text, so a colour mark before the number does not hide the
            // heading. The index kept counts from 0.
            if (auto n = headingNumber(shown(text_.lines[i]))) headings_.push_back({*n, i});
        }
    }
    DocText text_;
    std::vector<std::pair<Number, int>> headings_;
};

TEST_F(Manual, EveryHeadingIsWhereChapterSectionAndItemLand) {
    // Without a minimum, a manual in which no heading was recognised would pass the loop below.
    ASSERT_GE(headings_.size(), 30u);
    for (const auto& [number, line] : headings_) {
        EXPECT_EQ(findLine(text_, number.text(), 0), line)
            << number.text() << " is found first on another line than its heading";
    }
}

TEST_F(Manual, NumbersRunInOrderWithoutGaps) {
    Number previous{0, 0, 0};
    std::set<Number> seen;
    for (const auto& [n, line] : headings_) {
        EXPECT_TRUE(seen.insert(n).second) << n.text() << " twice";
        // After 2.3.1 only 3.0.0, 2.4.0 and 2.3.2 are accepted. An item needs a section above 0,
        // so 2.0.1 is refused even after 2.0.0.
        bool nextChapter = n.chapter == previous.chapter + 1 && n.section == 0 && n.item == 0;
        bool nextSection =
            n.chapter == previous.chapter && n.section == previous.section + 1 && n.item == 0;
        bool nextItem = n.chapter == previous.chapter && n.section == previous.section &&
                        n.section > 0 && n.item == previous.item + 1;
        EXPECT_TRUE(nextChapter || nextSection || nextItem)
            << n.text() << " follows " << previous.text() << " (line " << line + 1 << ")";
        // Moves on after a failure too, so one gap is not reported again for each later heading.
        previous = n;
    }
}

TEST_F(Manual, LinesFitTheWindow) {
    for (int i = 0; i < text_.lineCount(); ++i) {
        const std::string& line = text_.lines[i];
        // The width is counted in bytes after expansion, so a tab costs eight of the 78.
        EXPECT_LE(shown(line).size(), 78u) << "line " << i + 1 << ": " << shown(line);
        for (std::size_t at = line.find('\x03'); at != std::string::npos;
             at = line.find('\x03', at + 1)) {
            // Ends the test when fewer than two characters follow the mark, before they are read
            // as a number.
            ASSERT_LT(at + 2, line.size()) << "line " << i + 1;
            int colour = std::stoi(line.substr(at + 1, 2));
            EXPECT_LE(colour, 15) << "line " << i + 1;
        }
    }
}

}  // namespace manual_test
}  // namespace korvadoc
