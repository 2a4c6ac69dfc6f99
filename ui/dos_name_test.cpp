/*
 * Runs tables of paths through the DOS name helpers and compares the results, printing the path of
 * a case that fails.
 */
#include "ui/dos_name.h"

#include <gtest/gtest.h>

namespace dos_name_test {

// The cases sit on both sides of the limits: 8 characters without a dot pass and 9 fail, an
// extension of 3 passes and 4 fails. An empty name and a path ending in a backslash fail because
// nothing is left to check.
TEST(DosName, ValidNames) {
    struct Case {
        const char* path;
        bool valid;
    } cases[] = {
        {"A.B", true},        {"ABCDEFGH.XYZ", true},  {"C:\\SONGS\\TEST.PNO", true},
        {"TEST", true},       {"ABCDEFGHI", false},    {"TEST.", false},
        {"TEST.ABCD", false}, {"MY SONG.PNO", false},  {"*.PNO", false},
        {"", false},          {"C:\\SONGS\\", false},  {".PNO", false},
        {"A.B.C", false},     {"TAB\t.PNO", false},    {"A+B.PNO", false},
        {"A^B", false},       {"\x82T\xC9.PNO", true},  // bytes above 127 are allowed
        {"SONG_1.PN~", true},
    };
    for (const Case& c : cases) EXPECT_EQ(validDosName(c.path), c.valid) << c.path;
}

// "..\" and ".." must give the same directory, the first through its backslash and the second
// through the special case for dot names.
TEST(DosName, SplitsDriveFolderNameAndExtension) {
    struct Case {
        const char* path;
        const char *drive, *directory, *name, *extension;
    } cases[] = {
        {"C:\\SONGS\\TEST.PNO", "C:", "\\SONGS\\", "TEST", ".PNO"},
        {"TEST", "", "", "TEST", ""},
        {"SUB\\", "", "SUB\\", "", ""},
        {"..\\", "", "..\\", "", ""},
        {"..", "", "..\\", "", ""},
        {"D:", "D:", "", "", ""},
        {"*.MID", "", "", "*", ".MID"},
        {"\\", "", "\\", "", ""},
    };
    for (const Case& c : cases) {
        const DosPathParts parts = splitDosPath(c.path);
        EXPECT_EQ(parts.drive, c.drive) << c.path;
        EXPECT_EQ(parts.directory, c.directory) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
    EXPECT_TRUE(hasWildcards("A?.PNO"));
    EXPECT_FALSE(hasWildcards("A.PNO"));
}

}  // namespace dos_name_test
