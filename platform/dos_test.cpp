/*
 * Exercises the DOS file layer against real host files: a test puts files into a scratch folder
 * that stands for drive C:, calls the layer with DOS names, and then checks the results through
 * plain host calls, so the layer is not judged by its own answers. The last DOS error and the
 * critical error codes that the handler collects are shared state, so they are checked right after
 * the call that sets them. Some tests move drive C: to the host's root to reach devices or other
 * file systems, and they skip where the host lacks what they need.
 */
#include "platform/dos.h"
#include "platform/machine_settings.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/machine_settings.h"
#include "tests/support/scratch_folder.h"

namespace platform {
namespace dos_test {

// Lives outside the fixture because the handler is a lambda without captures and so cannot reach a
// member. SetUp() empties it, so a test sees its own codes alone.
std::vector<int> criticalCodes;

// Drive C: is a fresh temporary folder, which is also the current folder.
class Dos : public ::testing::Test {
  protected:
    // The folder has to exist before its path can become drive C:. If the assertion fails, the
    // rest of the set-up and the test body do not run, but TearDown() still does; resetting an
    // optional that was never filled is harmless.
    void SetUp() override {
        scratch_.emplace("dos");
        ASSERT_TRUE(scratch_->ok());
        root_ = scratch_->path();
        driveC_.emplace(&MachineSettings::driveC, root_);
        criticalCodes.clear();
        setCriticalErrorHandler([](int code) { criticalCodes.push_back(code); });
    }
    void TearDown() override {
        setCriticalErrorHandler(nullptr);
        scratch_.reset();
        driveC_.reset();
    }

    // The stream is a temporary that closes at the end of the statement, so the content is in the
    // file before the next line of a test looks for it. An existing file is overwritten.
    void hostFile(const std::string& relative, const std::string& content) {
        std::ofstream(root_ + "/" + relative, std::ios::binary) << content;
    }
    // A failed assertion here leaves just this helper; the test is marked as failed but runs on.
    void hostFolder(const std::string& relative) {
        ASSERT_EQ(mkdir((root_ + "/" + relative).c_str(), 0755), 0);
    }
    // Takes the host name exactly, case included, which is how tests see the name a file really
    // got. With lstat() a link counts as existing even if it leads nowhere.
    bool hostExists(const std::string& relative) {
        struct stat info;
        return lstat((root_ + "/" + relative).c_str(), &info) == 0;
    }
    // A missing file reads as an empty string, just as an empty file does; use hostExists() where
    // the difference matters.
    std::string hostRead(const std::string& relative) {
        std::ifstream in(root_ + "/" + relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The marker text keeps a file that cannot be opened apart from an empty one, which gives "".
    // Reading stops at the first negative value from getByte().
    static std::string readAll(const char* dosPath) {
        DosFile file;
        if (!file.open(dosPath, DosFile::Mode::Read)) return "<cannot open>";
        std::string text;
        for (int c; (c = file.getByte()) >= 0;) text += static_cast<char>(c);
        return text;
    }

    // Names are kept in the order the search gives them, so comparing with a list also checks that
    // order. Each is copied into a string before the next call refills the record.
    static std::vector<std::string> find(const char* pattern, int attrib) {
        std::vector<std::string> names;
        FindData data;
        for (bool more = dosFindFirst(pattern, attrib, data); more; more = dosFindNext(data)) {
            names.push_back(data.name);
        }
        return names;
    }

    // The root's own path is the empty string, so failure needs a text of its own.
    static std::string currentDir() {
        char buffer[260];
        if (!dosGetCurrentDir(0, buffer, sizeof buffer)) return "<failed>";
        return buffer;
    }

    // Optional, so that SetUp() decides when each is made and a test can put another drive setting
    // in place with emplace().
    std::optional<ScratchFolder> scratch_;
    std::optional<ScopedMachineSetting> driveC_;
    std::string root_;
};

using Names = std::vector<std::string>;

// A lower-case name that fits eight and three characters is simply shown in upper case, but mixed
// case earns an alias even when the length fits: readme.txt is README.TXT, while Mixed.Pno is
// MIXED~1.PNO.
TEST_F(Dos, LongAndMixedCaseNamesOpenThroughTheirAliases) {
    hostFile("Moonlight Sonata.mid", "moon");
    hostFile("readme.txt", "plain");
    hostFile("Mixed.Pno", "mixed");
    EXPECT_EQ(find("*.*", 0), (Names{"MIXED~1.PNO", "MOONLI~1.MID", "README.TXT"}));
    EXPECT_EQ(readAll("MOONLI~1.MID"), "moon");
    EXPECT_EQ(readAll("c:\\moonli~1.mid"), "moon");
    EXPECT_EQ(readAll("README.TXT"), "plain");
    EXPECT_EQ(readAll("mixed~1.pno"), "mixed");
    EXPECT_EQ(readAll("MIXED.PNO"), "<cannot open>");  // the host name is not its DOS name
    EXPECT_EQ(dosLastError(), 2);
    EXPECT_EQ(dosHostPath("C:\\MOONLI~1.MID"), root_ + "/Moonlight Sonata.mid");

    // A file that sorts before it with the same alias base does not take its alias over.
    hostFile("Moonlight Dance.mid", "dance");
    EXPECT_EQ(readAll("MOONLI~1.MID"), "moon");
    EXPECT_EQ(readAll("MOONLI~2.MID"), "dance");
}

// The way back, for tools given host paths: each entry by its DOS name.
TEST_F(Dos, HostPathsInsideTheDriveHaveTheirDosPaths) {
    hostFile("Moonlight Sonata.mid", "moon");
    hostFolder("Old Songs");
    hostFile("Old Songs/readme.txt", "x");
    char resolved[PATH_MAX];
    // Links in the scratch path are resolved first, so the cases start from the folder's real host
    // path.
    ASSERT_NE(realpath(root_.c_str(), resolved), nullptr);
    const std::string root = resolved;
    const std::pair<std::string, std::string> cases[] = {
        {root, "C:\\"},
        {root + "/Moonlight Sonata.mid", "C:\\MOONLI~1.MID"},
        {root + "/Old Songs", "C:\\OLDSON~1"},
        {root + "/Old Songs/readme.txt", "C:\\OLDSON~1\\README.TXT"},
        {root + "/missing.txt", ""},
        {"/", ""},  // outside drive C:
    };
    for (const auto& [host, dos] : cases) EXPECT_EQ(dosPathOfHost(host), dos) << host;
}

TEST_F(Dos, NewFilesAreCreatedInUpperCaseAndExistingOnesKeepTheirHostName) {
    DosFile file;
    ASSERT_TRUE(file.open("new.pno", DosFile::Mode::Write));
    EXPECT_TRUE(file.writeText("data"));
    EXPECT_TRUE(file.close());
    EXPECT_TRUE(hostExists("NEW.PNO"));
    hostFile("old.cfg", "old");
    // Opening by the upper-case DOS name must find the lower-case host file; otherwise a second
    // file, OLD.CFG, would appear beside it.
    ASSERT_TRUE(file.open("OLD.CFG", DosFile::Mode::Write));
    EXPECT_TRUE(file.writeText("new"));
    EXPECT_TRUE(file.close());
    EXPECT_EQ(hostRead("old.cfg"), "new");
    EXPECT_FALSE(hostExists("OLD.CFG"));
    // A name DOS would cut is cut; a name with a wildcard is refused.
    ASSERT_TRUE(file.open("longername.text", DosFile::Mode::Write));
    file.close();
    EXPECT_TRUE(hostExists("LONGERNA.TEX"));
    EXPECT_FALSE(file.open("A*B.TXT", DosFile::Mode::Write));
    EXPECT_FALSE(file.open("A?B.TXT", DosFile::Mode::Write));
}

TEST_F(Dos, FileAccessReadsWritesSeeksAndAppends) {
    DosFile file;
    ASSERT_TRUE(file.open("T.TXT", DosFile::Mode::Write));
    EXPECT_TRUE(file.writeText("line one\nline two\n"));
    // Each line is nine bytes with its newline, so two make 18: a newline is stored as one byte,
    // without a carriage return.
    EXPECT_EQ(file.tell(), 18);
    EXPECT_EQ(file.size(), 18);
    EXPECT_TRUE(file.close());
    ASSERT_TRUE(file.open("T.TXT", DosFile::Mode::Append));
    EXPECT_TRUE(file.writeText("three"));
    EXPECT_TRUE(file.close());
    ASSERT_TRUE(file.open("T.TXT", DosFile::Mode::Read));
    char line[64];
    ASSERT_TRUE(file.readLine(line, sizeof line));
    EXPECT_STREQ(line, "line one\n");
    // Room for four characters and the terminator, so "line two" is cut to "line" and the rest
    // stays unread.
    char small[5];
    ASSERT_TRUE(file.readLine(small, sizeof small));
    EXPECT_STREQ(small, "line");
    // Origin 2 counts from the end: the file has 18 + 5 = 23 bytes, so this lands at 18, where
    // "three" begins.
    EXPECT_TRUE(file.seek(-5, 2));
    char tail[8] = {};
    // Asks for more than the five bytes left, because the end is noticed only by reading past it.
    // The seek further down must clear that state again.
    EXPECT_EQ(file.read(tail, 7), 5u);
    EXPECT_STREQ(tail, "three");
    EXPECT_TRUE(file.eof());
    EXPECT_FALSE(file.error());
    EXPECT_TRUE(file.seek(0, 0));
    EXPECT_FALSE(file.eof());
    EXPECT_EQ(file.getByte(), 'l');
    file.close();
    ASSERT_TRUE(file.open("T.TXT", DosFile::Mode::ReadWrite));
    // ReadWrite must not empty the file: one byte is replaced and "ine" is still behind it.
    EXPECT_EQ(file.write("L", 1), 1u);
    file.close();
    EXPECT_EQ(hostRead("T.TXT").substr(0, 4), "Line");
    EXPECT_FALSE(file.open("MISSING.TXT", DosFile::Mode::ReadWrite));
    EXPECT_EQ(dosLastError(), 2);
}

// Attribute 0 lists plain files, 0x02 adds hidden ones and 0x10 adds folders. The pattern "*.*"
// also takes names without an extension, whereas "*" takes those alone.
TEST_F(Dos, FindFirstAndNextWithPatternsAndAttributes) {
    hostFile("a.pno", "12345");
    hostFile("B.PNO", "");
    hostFile("c.mid", "");
    hostFile("notes", "");
    hostFile(".hidden", "");
    hostFolder("songs");
    hostFolder("Old Songs");
    EXPECT_EQ(find("*.PNO", 0), (Names{"A.PNO", "B.PNO"}));
    EXPECT_EQ(find("*.*", 0), (Names{"A.PNO", "B.PNO", "C.MID", "NOTES"}));
    EXPECT_EQ(find("*.*", 0x02), (Names{"A.PNO", "B.PNO", "C.MID", "HIDDEN~1", "NOTES"}));
    EXPECT_EQ(find("?.*", 0), (Names{"A.PNO", "B.PNO", "C.MID"}));
    EXPECT_EQ(find("*", 0x10), (Names{"NOTES", "OLDSON~1", "SONGS"}));  // the root: no dots
    EXPECT_EQ(find("*.XYZ", 0x10), Names{});
    EXPECT_EQ(dosLastError(), 18);
    FindData data;
    ASSERT_TRUE(dosFindFirst("C:\\A.PNO", 0, data));
    EXPECT_EQ(data.size, 5u);
    EXPECT_EQ(data.attrib, 0x20);
    // A DOS date holds the years since 1980 from bit 9 up and the month in bits 5 to 8, so a file
    // made in 2024 gives 44 here.
    EXPECT_GE(data.date >> 9, 2024 - 1980);
    EXPECT_GE((data.date >> 5) & 15, 1);
    ASSERT_TRUE(dosFindFirst("SONGS", 0x10, data));
    EXPECT_EQ(data.attrib, 0x10);
    hostFile("songs/x.pno", "");
    EXPECT_EQ(find("SONGS\\*.*", 0x10), (Names{".", "..", "X.PNO"}));
    EXPECT_EQ(find("songs/*.pno", 0), (Names{"X.PNO"}));
    EXPECT_FALSE(dosFindFirst("NOPE\\*.*", 0, data));
    EXPECT_EQ(dosLastError(), 3);
}

TEST_F(Dos, SearchesThatAreLeftOpenCanBeClosed) {
    hostFile("a.pno", "");
    hostFile("b.pno", "");
    FindData data;
    ASSERT_TRUE(dosFindFirst("*.PNO", 0, data));
    dosFindClose(data);
    EXPECT_FALSE(dosFindNext(data));
    // Starts 200 searches into the same record without closing one; the last must still go on to
    // its second match.
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(dosFindFirst("*.PNO", 0, data));
    EXPECT_TRUE(dosFindNext(data));
    EXPECT_STREQ(data.name, "B.PNO");
}

TEST_F(Dos, CurrentFolderFollowsChangesWithEitherSeparator) {
    hostFolder("songs");
    hostFolder("Long Folder Name");
    hostFolder("songs/new");
    EXPECT_EQ(currentDir(), "");
    ASSERT_TRUE(dosChangeDir("songs"));
    EXPECT_EQ(currentDir(), "SONGS");
    char cwd[PATH_MAX];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(cwd), root_ + "/songs");
    // The ".." leads from SONGS back to the root before the alias is looked up there.
    ASSERT_TRUE(dosChangeDir("C:\\SONGS\\..\\LONGFO~1"));
    EXPECT_EQ(currentDir(), "LONGFO~1");
    ASSERT_TRUE(dosChangeDir("/songs/new/"));
    EXPECT_EQ(currentDir(), "SONGS\\NEW");
    ASSERT_TRUE(dosChangeDir(".."));
    EXPECT_EQ(currentDir(), "SONGS");
    // A drive without a path leaves the current folder as it is.
    ASSERT_TRUE(dosChangeDir("C:"));
    EXPECT_EQ(currentDir(), "SONGS");
    ASSERT_TRUE(dosChangeDir("\\"));
    EXPECT_EQ(currentDir(), "");
    EXPECT_FALSE(dosChangeDir("MISSING"));
    EXPECT_EQ(dosLastError(), 3);
    ASSERT_TRUE(dosMakeDir("NEWDIR"));
    EXPECT_TRUE(hostExists("NEWDIR"));
    EXPECT_FALSE(dosMakeDir("newdir"));
    char tiny[4];
    ASSERT_TRUE(dosChangeDir("LONGFO~1"));
    // "LONGFO~1" needs nine bytes with its terminator; a buffer of four must give failure, not a
    // cut path.
    EXPECT_FALSE(dosGetCurrentDir(0, tiny, sizeof tiny));
}

TEST_F(Dos, NoPathLeavesTheDrivesRoot) {
    hostFolder("songs");
    DosFile file;
    EXPECT_FALSE(dosChangeDir(".."));
    EXPECT_FALSE(file.open("..\\..\\etc\\passwd", DosFile::Mode::Read));
    EXPECT_FALSE(file.open("\\..\\ESCAPE.TXT", DosFile::Mode::Write));
    // The first ".." only returns to the root; the second would leave it and must be refused.
    EXPECT_FALSE(file.open("SONGS\\..\\..\\ESCAPE.TXT", DosFile::Mode::Write));
    EXPECT_EQ(dosLastError(), 3);
    FindData data;
    EXPECT_FALSE(dosFindFirst("..\\*.*", 0x10, data));
    EXPECT_EQ(dosHostPath("..\\X"), "");
    // A link that leads out of the drive cannot become the current folder.
    ASSERT_EQ(symlink("/tmp", (root_ + "/out").c_str()), 0);
    EXPECT_FALSE(dosChangeDir("OUT"));
    struct stat info;
    EXPECT_NE(stat((root_ + "/../ESCAPE.TXT").c_str(), &info), 0);
}

TEST_F(Dos, DeleteRenameAndExists) {
    hostFile("a.pno", "a");
    hostFile("b.pno", "b");
    EXPECT_TRUE(dosFileExists("A.PNO"));
    EXPECT_FALSE(dosFileExists("Z.PNO"));
    EXPECT_TRUE(dosRename("A.PNO", "Z.PNO"));
    EXPECT_TRUE(hostExists("Z.PNO"));
    EXPECT_FALSE(hostExists("a.pno"));
    // The host's own rename() would silently replace the target, so the refusal has to come from
    // the DOS layer.
    EXPECT_FALSE(dosRename("Z.PNO", "B.PNO"));  // never over an existing file
    EXPECT_EQ(dosLastError(), 5);
    EXPECT_EQ(hostRead("b.pno"), "b");
    EXPECT_TRUE(dosDelete("B.PNO"));
    EXPECT_TRUE(dosDelete("z.pno"));
    EXPECT_FALSE(dosFileExists("Z.PNO"));
    EXPECT_FALSE(dosDelete("Z.PNO"));
    EXPECT_EQ(dosLastError(), 2);
    hostFolder("dir");
    EXPECT_FALSE(dosDelete("DIR"));
    EXPECT_FALSE(dosFileExists("DIR"));
}

// Root passes access() whatever the permission bits say, so hostFileReadOnly() also looks at the
// bits: with no write bit set, the file is read-only for every user.
TEST_F(Dos, AReadOnlyFileIsNeitherDeletedNorWritten) {
    hostFile("keep.pno", "kept");
    std::filesystem::permissions(root_ + "/keep.pno", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::group_read |
                                                          std::filesystem::perms::others_read);
    EXPECT_FALSE(dosDelete("KEEP.PNO"));
    EXPECT_EQ(dosLastError(), 5);
    for (DosFile::Mode mode :
         {DosFile::Mode::Write, DosFile::Mode::Append, DosFile::Mode::ReadWrite}) {
        DosFile file;
        EXPECT_FALSE(file.open("KEEP.PNO", mode));
        EXPECT_EQ(dosLastError(), 5);
    }
    DosFile reader;
    EXPECT_TRUE(reader.open("KEEP.PNO", DosFile::Mode::Read));
    EXPECT_EQ(hostRead("keep.pno"), "kept");
}

TEST_F(Dos, HundredsOfLongNamesRoundTripThroughFindAndOpen) {
    for (int i = 0; i < 300; ++i)
        hostFile("Practice Piece " + std::to_string(i) + ".pno", std::to_string(i));
    std::vector<std::string> names = find("*.PNO", 0);
    ASSERT_EQ(names.size(), 300u);
    // Each file holds its own number, so two aliases leading to one file would leave fewer than
    // 300 different contents.
    std::set<std::string> contents;
    for (const std::string& name : names) {
        std::string text = readAll(name.c_str());
        ASSERT_NE(text, "<cannot open>") << name;
        contents.insert(text);
    }
    EXPECT_EQ(contents.size(), 300u);  // every alias leads to its own file
}

TEST_F(Dos, OnlyDriveCExists) {
    // Two numberings are in use: here drive C: is 2, counted from 0, while dosFreeSpace() takes 0
    // for the current drive, 1 for A: and 3 for C:.
    EXPECT_EQ(dosGetDrive(), 2);
    EXPECT_TRUE(dosDriveExists(2));
    EXPECT_FALSE(dosDriveExists(0));
    EXPECT_FALSE(dosSetDrive(0));
    EXPECT_TRUE(dosSetDrive(2));
    EXPECT_GT(dosFreeSpace(0), 0u);
    EXPECT_EQ(dosFreeSpace(0), dosFreeSpace(3));
    EXPECT_EQ(dosFreeSpace(1), 0u);
    char buffer[64];
    EXPECT_FALSE(dosGetCurrentDir(1, buffer, sizeof buffer));
    DosFile file;
    EXPECT_FALSE(file.open("A:\\SONG.PNO", DosFile::Mode::Read));
    // Exactly one code: the open raised it, and the earlier questions about drive A: raised none.
    EXPECT_EQ(criticalCodes, std::vector<int>{2});  // drive not ready
}

TEST_F(Dos, AMissingDriveFolderIsReportedAndTheHostRootServes) {
    driveC_.emplace(&MachineSettings::driveC, root_ + "/missing");
    testing::internal::CaptureStderr();
    std::string host = dosHostPath("C:\\TMP");
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(host, "/tmp");
    EXPECT_NE(said.find("is not a folder"), std::string::npos);
}

TEST_F(Dos, AFullDeviceIsAWriteFault) {
    driveC_.emplace(&MachineSettings::driveC, "/");
    DosFile file;
    ASSERT_TRUE(file.open("C:\\DEV\\FULL", DosFile::Mode::Write));
    // The result is not checked, as such a short text may wait in the stream's buffer and meet the
    // full device only when close() flushes it.
    file.writeText("lost");
    EXPECT_FALSE(file.close());
    EXPECT_TRUE(file.error());
    EXPECT_EQ(criticalCodes, std::vector<int>{10});
    EXPECT_EQ(dosLastError(), 29);
}

TEST_F(Dos, AFolderThatRefusesNewFilesIsWriteProtected) {
    // sysfs refuses new files even to root, unlike a folder without write permission.
    driveC_.emplace(&MachineSettings::driveC, "/");
    DosFile file;
    // Where the open succeeds there is no refusal to check, so the new file is removed and the
    // test skipped.
    if (file.open("C:\\SYS\\KORVA.TST", DosFile::Mode::Write)) {
        file.close();
        dosDelete("C:\\SYS\\KORVA.TST");
        GTEST_SKIP() << "this system lets the test write into /sys";
    }
    EXPECT_EQ(criticalCodes, std::vector<int>{0});
    EXPECT_NE(dosLastError(), 0);
}

TEST_F(Dos, EnvironmentHasASoundBlasterSetting) {
    unsetenv("BLASTER");
    EXPECT_STREQ(dosGetEnv("BLASTER"), "A220 I7 D1 T3");
    setenv("BLASTER", "A240 I5 D1", 1);
    EXPECT_STREQ(dosGetEnv("BLASTER"), "A240 I5 D1");
    // The environment belongs to the whole process and would carry the value into later tests.
    unsetenv("BLASTER");
    EXPECT_EQ(dosGetEnv("KORVA_SURELY_UNSET_VARIABLE"), nullptr);
    DosDateTime now = dosNow();
    EXPECT_GE(now.year, 2024);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12);
    EXPECT_TRUE(now.hundredths >= 0 && now.hundredths < 100);
}

TEST_F(Dos, SpawnRunsTheProgramWithItsArgumentAndNoShell) {
    hostFile("child.sh", "#!/bin/sh\nprintf '%s' \"$1\" > OUT.TXT\nexit 7\n");
    ASSERT_EQ(chmod((root_ + "/child.sh").c_str(), 0755), 0);
    // The argument must arrive as one piece. A shell would split it at the semicolon and create
    // HACKED; the 7 is the script's own exit code.
    EXPECT_EQ(dosSpawn("CHILD.SH", "KORVADOC.TXT; touch HACKED"), 7);
    EXPECT_EQ(hostRead("OUT.TXT"), "KORVADOC.TXT; touch HACKED");
    EXPECT_FALSE(hostExists("HACKED"));
    EXPECT_EQ(dosSpawn("MISSING.EXE", "x"), -1);
    hostFile("plain.txt", "");
    // An existing regular file passes the check in dosSpawn(), so this failure comes from
    // posix_spawn() itself.
    EXPECT_EQ(dosSpawn("PLAIN.TXT", "x"), -1);  // not executable
}

// Drive C: spans several host file systems: the space that counts is where the file goes.
TEST(DosFreeSpace, IsThatOfTheFileSystemTheFileGoesTo) {
    ScratchFolder scratch("free");
    ASSERT_TRUE(scratch.ok());
    setenv("KORVA_DRIVE_C", "/", 1);
    struct statvfs shm, here;
    ASSERT_EQ(statvfs(".", &here), 0);
    if (statvfs("/dev/shm", &shm) != 0 || shm.f_fsid == here.f_fsid)
        GTEST_SKIP() << "needs /dev/shm on a file system of its own";
    // Counts the blocks open to ordinary users, in units of the fragment size; the cast makes the
    // product 64 bits wide.
    auto bytes = [](const struct statvfs& info) {
        return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
    };
    auto near = [](uint64_t a, uint64_t b) {
        constexpr uint64_t kSlack = 1ull << 30;  // others write meanwhile
        // Subtracts the smaller from the larger, since an unsigned difference below zero would
        // wrap to a huge number.
        return (a > b ? a - b : b - a) < kSlack;
    };
    // With both within the slack of each other, the checks below could not tell which file system
    // was measured.
    if (near(bytes(shm), bytes(here))) GTEST_SKIP() << "the two file systems hold as much";
    EXPECT_TRUE(near(dosFreeSpaceAt("C:\\DEV\\SHM\\SONG.PNO"), bytes(shm)));
    EXPECT_TRUE(near(dosFreeSpaceAt("SONG.PNO"), bytes(here)));
    EXPECT_TRUE(near(dosFreeSpace(0), bytes(here)));
    // Through a link, the space of the folder the link leads to.
    ASSERT_EQ(symlink("/dev/shm/korva-no-such-song.pno", "LINK.PNO"), 0);
    // The link's target does not exist, so writeTarget() stops at that path after one hop and
    // hostFolderOf() leaves /dev/shm to be measured.
    EXPECT_TRUE(near(dosFreeSpaceAt("LINK.PNO"), bytes(shm)));
    EXPECT_EQ(dosFreeSpaceAt("C:\\NOFOLDER\\SONG.PNO"), 0u);
    unsetenv("KORVA_DRIVE_C");
}

// A nearly full disk as the settings pretend it: never more than the disk has.
TEST_F(Dos, FreeSpaceIsCappedByTheNearlyFullDiskSetting) {
    const uint64_t real = dosFreeSpaceAt("SONG.PNO");
    // The real space must be well above the 4096 bytes pretended below, or the cap would not show.
    ASSERT_GT(real, 8192u);
    {
        ScopedMachineSetting full(&MachineSettings::diskFreeKb, "4");
        // The setting counts units of 1024 bytes: 4 * 1024 = 4096.
        EXPECT_EQ(dosFreeSpaceAt("SONG.PNO"), 4096u);
        EXPECT_EQ(dosFreeSpace(0), 4096u);
    }
    {
        ScopedMachineSetting huge(&MachineSettings::diskFreeKb, "99999999999999");
        EXPECT_LE(dosFreeSpaceAt("SONG.PNO"), real + (1ull << 30));
    }
    // A value that is not a plain number must be dropped whole: reading just the digit of "4k"
    // would cap the space at 4096 and fail the check.
    for (const char* ignored : {"", "-4", "4k"}) {
        ScopedMachineSetting setting(&MachineSettings::diskFreeKb, ignored);
        EXPECT_GT(dosFreeSpaceAt("SONG.PNO"), 8192u) << ignored;
    }
}

}  // namespace dos_test
}  // namespace platform
