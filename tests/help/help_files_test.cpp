// The delivered help texts: every help context has a topic, the index points at topic starts,
// and every line fits the help window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace help_files_test {

// The help window's text area shows 46 characters of a line (the files may hold 79).
constexpr std::size_t kWindowColumns = 46;

std::vector<std::string> readLines(const std::string& name) {
    std::ifstream in(std::string(KORVA_HELP_SOURCES) + "/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(DeliveredHelp, EveryContextHasATopicAndLinesFitTheViewer) {
    const std::vector<std::string> lines = readLines("KORVA.HLP");
    ASSERT_FALSE(lines.empty());
    // Topic starts: line 1 and every line after an end line.
    std::set<long> starts{1};
    std::size_t index = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), kWindowColumns) << "KORVA.HLP line " << i + 1;
        EXPECT_EQ(lines[i].find('\r'), std::string::npos);
        if (lines[i].rfind("<** END **>", 0) == 0) starts.insert(static_cast<long>(i) + 2);
        if (lines[i].rfind("<** INDEX **>", 0) == 0 && index == 0) index = i + 1;
    }
    ASSERT_GT(index, 0u) << "no index";
    ASSERT_GE(lines.size(), index + 16) << "an index line for each of the 16 contexts";
    std::set<long> used;
    for (int context = 1; context <= 16; ++context) {
        const long first = std::strtol(lines[index + context - 1].c_str(), nullptr, 10);
        EXPECT_TRUE(starts.count(first) == 1 && first < static_cast<long>(index))
            << "context " << context << " points at line " << first;
        EXPECT_TRUE(used.insert(first).second) << "context " << context << " shares a topic";
    }
}

TEST(DeliveredHelp, HotKeyListFitsTheViewer) {
    const std::vector<std::string> lines = readLines("HOTKEY.HLP");
    ASSERT_GT(lines.size(), 20u);
    EXPECT_LE(lines.size(), 200u);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_LE(lines[i].size(), kWindowColumns) << "HOTKEY.HLP line " << i + 1;
    // Every function key of the status line is listed.
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    for (const char* key : {"F1 ",   "F2 ",     "F3 ",     "F4 ",     "F5 ",   "F6 ",   "F7 ",
                            "F10 ",  "Ctrl+F1", "Ctrl+F2", "Ctrl+F3", "Alt+E", "Alt+P", "Alt+T",
                            "Alt+Q", "Alt+C",   "Alt+M",   "Alt+N",   "Alt+R", "Tab",   "?"})
        EXPECT_NE(all.find(key), std::string::npos) << key;
}

}  // namespace help_files_test
