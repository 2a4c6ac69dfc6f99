/*
 * Checks the 8.3 rules with fixed tables and exact expected aliases: which names are valid, how
 * typed names are cut, how a folder's host names are numbered, and what wildcards match. The
 * functions get plain strings and lists, so no real folder is read and the tests share no state.
 * The expected numbers follow from the byte order of the host names, so adding a name to a list
 * can renumber its neighbours.
 */
#include "platform/host/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>

namespace platform {
namespace dos_names_test {

// The refused names include a base of nine, an extension of four, an empty part, a second dot,
// small letters and a control character.
TEST(DosNames, ValidShortNames) {
    const std::pair<const char*, bool> cases[] = {
        {"KORVA.CFG", true},    {"A.B", true},          {"ABCDEFGH.ABC", true},
        {"KORVA$$2.TMP", true}, {"MOONLI~1.MID", true}, {"README", true},
        {"ABCDEFGHI", false},   {"A.", false},          {"A.ABCD", false},
        {".A", false},          {"A B", false},         {"A*", false},
        {"a.txt", false},       {"A.B.C", false},       {"", false},
        {"A+B", false},         {"A\\B", false},        {"A\x01", false},
    };
    for (const auto& [name, valid] : cases) EXPECT_EQ(isValidShortName(name), valid) << name;
}

// Cutting a typed name adds no "~1"; only the listing of a folder hands out numbers.
TEST(DosNames, TypedNamesAreCutToEightDotThree) {
    EXPECT_EQ(normaliseDosComponent("moonlight.midi"), "MOONLIGH.MID");
    EXPECT_EQ(normaliseDosComponent("song.pno"), "SONG.PNO");
    EXPECT_EQ(normaliseDosComponent("verylongname"), "VERYLONG");
    EXPECT_EQ(normaliseDosComponent(".."), "..");
}

// Capitals sort first, so "Moonlight Sonata.mid" gets number 1 and "moonlight.mid", too long by
// one letter, gets 2. "Song.PNO" does not claim the plain name because of its mixed case, which
// leaves SONG.PNO to "song.pno".
TEST(DosNames, PlainNamesShowAsThemselvesAndTheOthersGetAliases) {
    std::vector<std::string> host = {"x y",      "song.pno", "readme.txt", "moonlight.mid",
                                     "a.tar.gz", "Song.PNO", "README.TXT", "Moonlight Sonata.mid",
                                     "ABC~1",    ".bashrc"};
    std::map<std::string, std::string> expected = {
        {".bashrc", "BASHRC~1"},
        {"ABC~1", "ABC~1"},
        {"Moonlight Sonata.mid", "MOONLI~1.MID"},
        {"README.TXT", "README.TXT"},  // the upper-case spelling keeps the plain name
        {"Song.PNO", "SONG~1.PNO"},    // mixed case
        {"a.tar.gz", "ATAR~1.GZ"},     // several dots
        {"moonlight.mid", "MOONLI~2.MID"},
        {"readme.txt", "README~1.TXT"},
        {"song.pno", "SONG.PNO"},
        {"x y", "XY~1"},
    };
    std::map<std::string, std::string> got;
    for (const HostDosName& entry : dosNamesOfFolder(host)) got[entry.host] = entry.dos;
    EXPECT_EQ(got, expected);
}

// "Moonlight Dance.mid" sorts first but finds number 1 kept for the Sonata, so it takes 2. The
// real file SONG~1.PNO claims its own name in the first pass, which pushes "Song.PNO" from its
// kept alias to number 2. The entry for "gone.txt" has no file and plays no part.
TEST(DosNames, AliasesGivenBeforeAreKeptUnlessAPlainNameTakesThem) {
    std::map<std::string, std::string> kept = {{"Moonlight Sonata.mid", "MOONLI~1.MID"},
                                               {"Song.PNO", "SONG~1.PNO"},
                                               {"gone.txt", "GONE~1.TXT"}};
    std::vector<std::string> host = {"Moonlight Dance.mid", "Moonlight Sonata.mid", "Song.PNO",
                                     "SONG~1.PNO"};
    std::map<std::string, std::string> got;
    for (const HostDosName& entry : dosNamesOfFolder(host, kept)) got[entry.host] = entry.dos;
    EXPECT_EQ(got, (std::map<std::string, std::string>{{"Moonlight Dance.mid", "MOONLI~2.MID"},
                                                       {"Moonlight Sonata.mid", "MOONLI~1.MID"},
                                                       {"SONG~1.PNO", "SONG~1.PNO"},
                                                       {"Song.PNO", "SONG~2.PNO"}}));
}

// All 300 names reduce to LONGFI and TEX and share one counter, so the base must shrink at 10 and
// again at 100.
TEST(DosNames, HundredsOfLongNamesGetUniqueStableAliases) {
    std::vector<std::string> host;
    for (int i = 0; i < 300; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Long File Name %03d.text", i);
        host.push_back(name);
    }
    std::vector<HostDosName> first = dosNamesOfFolder(host);
    std::set<std::string> seen;
    for (const HostDosName& entry : first) {
        EXPECT_TRUE(isValidShortName(entry.dos)) << entry.dos;
        EXPECT_TRUE(seen.insert(entry.dos).second) << entry.dos;
    }
    EXPECT_TRUE(seen.count("LONGFI~1.TEX"));
    EXPECT_TRUE(seen.count("LONGF~10.TEX"));
    EXPECT_TRUE(seen.count("LONG~300.TEX"));
    // Sorting has to undo the shuffle, so both results must agree entry by entry.
    std::shuffle(host.begin(), host.end(), std::mt19937(7));
    std::vector<HostDosName> again = dosNamesOfFolder(host);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].host, again[i].host);
        EXPECT_EQ(first[i].dos, again[i].dos);
    }
}

TEST(DosNames, WildcardPatterns) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.PNO", "SONG.PNO", true},
        {"*.PNO", "SONG.MID", false},
        {"*.pno", "SONG.PNO", true},
        {"*.*", "README", true},
        {"*.*", "A.B", true},
        {"*", "README", true},
        {"*", "README.TXT", false},
        {"?", "A", true},
        {"?", "AB", false},
        {"A?C.*", "ABC.X", true},
        {"A?C.*", "AC.X", false},
        {"S*.P?O", "SONG.PNO", true},
        {"*.*", ".", true},
        {"*", "..", true},
        {"*.MID", "..", false},
        {"MOONLI~1.MID", "MOONLI~1.MID", true},
        {"SONG.PNO", "SONG.PN", false},
        {"SO*G.PNO", "SOXX.PNO", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dosPatternMatches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
    }
}

}  // namespace dos_names_test
}  // namespace platform
