/*
 * Checks on the host's own file system that replacing a file respects its permissions, owner and
 * links and leaves no temporary file behind. The fixture maps the DOS drive to a scratch folder,
 * so a plain name means the same file to the code under test and to the host calls. The host
 * helpers set up and inspect files without going through SafeWrite, and write runs one complete
 * open, write and commit. The first test goes through the real song, buffer, lyrics and
 * configuration writers instead.
 */
#include "song/safe_write.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "song/config_file.h"
#include "song/lyrics_file.h"
#include "song/song_file.h"
#include "song/test_support.h"
#include "tests/support/scratch_folder.h"

namespace safe_write_test {

// Drive C: is a fresh folder, which is also the current folder.
class SafeWriteTest : public SongFixture {
  protected:
    // The folder must exist before its path can go into the environment variable. setenv copies
    // the text, so nothing depends on the temporary string afterwards.
    void SetUp() override {
        SongFixture::SetUp();
        scratch_.emplace("safewrite");
        ASSERT_TRUE(scratch_->ok());
        setenv("KORVA_DRIVE_C", scratch_->path().c_str(), 1);
    }
    void TearDown() override {
        scratch_.reset();
        unsetenv("KORVA_DRIVE_C");
        SongFixture::TearDown();
    }

    // The mode is set by chmod and not at creation, because the umask would take bits away from
    // it.
    static void hostFile(const std::string& name, const std::string& text, mode_t mode) {
        std::ofstream(name, std::ios::binary) << text;
        ASSERT_EQ(chmod(name.c_str(), mode), 0);
    }
    static std::string hostRead(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Uses EXPECT because the ASSERT macros need a function returning void; after a failure the
    // zeroed structure is returned.
    static struct stat hostStat(const std::string& name) {
        struct stat info {};
        EXPECT_EQ(stat(name.c_str(), &info), 0) << name;
        return info;
    }
    static std::string linkText(const std::string& name) {
        char text[256];
        // readlink adds no terminating zero, so the string is built from the returned length.
        const ssize_t length = readlink(name.c_str(), text, sizeof text - 1);
        return length < 0 ? "<not a link>" : std::string(text, static_cast<std::size_t>(length));
    }
    // Temporary files left in a folder.
    static int leftovers(const char* folder) {
        int count = 0;
        DIR* dir = opendir(folder);
        // -1 makes a check for 0 leftovers fail when the folder cannot be opened, where a count of
        // 0 would let it pass.
        if (dir == nullptr) return -1;
        while (dirent* entry = readdir(dir))
            if (std::string(entry->d_name).rfind("KORVAS", 0) == 0) ++count;
        closedir(dir);
        return count;
    }
    // A failed writeText reaches commit as true, so the temporary file is discarded and the result
    // is false.
    static bool write(const char* target, const std::string& text) {
        SafeWrite writer;
        if (!writer.open(target)) return false;
        return writer.commit(!writer.file().writeText(text.c_str()));
    }

  private:
    std::optional<ScratchFolder> scratch_;
};

TEST_F(SafeWriteTest, EveryWriterRefusesAFileTheUserMayNotWrite) {
    struct Writer {
        const char* name;
        std::function<bool()> write;
    };
    // Each entry wraps one writer as a plain success flag, so that the loop below can put them all
    // through the same checks.
    const Writer writers[] = {
        {"SONG.PNO", [&] { return saveSongFile(*song, "SONG.PNO") == FileResult::ok; }},
        {"SONG.BUF", [&] { return exportBufferFile(*song, "SONG.BUF") == FileResult::ok; }},
        {"SONG.LRC", [&] { return exportLyricsFile(*song, "SONG.LRC") == FileResult::ok; }},
        {"KORVA.CFG", [&] { return storeConfig(GlobalConfig(), "KORVA.CFG"); }},
    };
    // Read-only for everybody (root included, who could write it but was not meant to), and
    // readable by the owner alone.
    for (mode_t mode : {0444, 0400}) {
        for (const Writer& writer : writers) {
            hostFile(writer.name, "old", mode);
            EXPECT_FALSE(writer.write()) << writer.name << " mode " << std::oct << mode;
            EXPECT_EQ(platform::dosLastError(), 5) << writer.name;  // access denied
            EXPECT_EQ(hostRead(writer.name), "old") << writer.name;
            EXPECT_EQ(hostStat(writer.name).st_mode & 07777, mode) << writer.name;
            // Besides allowing the write below, this leaves the file writable for hostFile, which
            // opens the same name again in the next round.
            ASSERT_EQ(chmod(writer.name, 0644), 0);
            // The same call has to succeed now, which shows that the mode was the reason for the
            // refusal.
            EXPECT_TRUE(writer.write()) << writer.name << " once it may be written";
        }
    }
    EXPECT_EQ(leftovers("."), 0);
    EXPECT_STREQ(fileResultMessage(FileResult::cannotOpen, FileCommand::save),
                 "Error saving specified file.");
}

TEST_F(SafeWriteTest, TheNewFileKeepsTheOldOnesPermissionsAndOwner) {
    // The owner may write in each of these modes; they differ in the rights of the group and
    // others and in the execute bits.
    for (mode_t mode : {0600, 0640, 0664, 0755, 0620}) {
        hostFile("SONG.PNO", "old", mode);
        ASSERT_TRUE(write("SONG.PNO", "new")) << std::oct << mode;
        EXPECT_EQ(hostRead("SONG.PNO"), "new");
        EXPECT_EQ(hostStat("SONG.PNO").st_mode & 07777, mode);
    }
    // Only root can give a file to another user, so the ownership check is left out for anyone
    // else.
    if (geteuid() == 0) {
        ASSERT_EQ(chown("SONG.PNO", 4321, 4322), 0);
        ASSERT_TRUE(write("SONG.PNO", "theirs"));
        EXPECT_EQ(hostStat("SONG.PNO").st_uid, 4321u);
        EXPECT_EQ(hostStat("SONG.PNO").st_gid, 4322u);
    }
    // A new file gets what the user's umask gives any new file.
    const mode_t mask = umask(022);
    // umask can be read only by setting it, so the real value is put back before the new file is
    // made. With a mask of 022 the expected mode is 0666 & ~022 = 0644.
    umask(mask);
    ASSERT_TRUE(write("NEW.PNO", "new"));
    EXPECT_EQ(hostStat("NEW.PNO").st_mode & 07777, 0666 & ~mask);
    EXPECT_EQ(leftovers("."), 0);
}

TEST_F(SafeWriteTest, ALinkIsWrittenThroughAndStaysALink) {
    ASSERT_EQ(mkdir("REAL", 0755), 0);
    hostFile("REAL/SONG.PNO", "old", 0640);
    // A chain: CHAIN.PNO -> LINK.PNO -> REAL/SONG.PNO, and one to a song not made yet.
    ASSERT_EQ(symlink("REAL/SONG.PNO", "LINK.PNO"), 0);
    ASSERT_EQ(symlink("LINK.PNO", "CHAIN.PNO"), 0);
    ASSERT_EQ(symlink("REAL/MADE.PNO", "NEW.PNO"), 0);
    // Both links must still hold their old text afterwards; a rename onto the name given would
    // have put a plain file in place of CHAIN.PNO.
    ASSERT_TRUE(write("CHAIN.PNO", "new"));
    EXPECT_EQ(linkText("CHAIN.PNO"), "LINK.PNO");
    EXPECT_EQ(linkText("LINK.PNO"), "REAL/SONG.PNO");
    EXPECT_EQ(hostRead("REAL/SONG.PNO"), "new");
    EXPECT_EQ(hostStat("REAL/SONG.PNO").st_mode & 07777, 0640u);
    // The link's target does not exist yet, so the file has to be created where the link points.
    ASSERT_TRUE(write("NEW.PNO", "made"));
    EXPECT_EQ(linkText("NEW.PNO"), "REAL/MADE.PNO");
    EXPECT_EQ(hostRead("REAL/MADE.PNO"), "made");
    // A protected file behind a link is refused as well; a loop leads nowhere.
    ASSERT_EQ(chmod("REAL/SONG.PNO", 0444), 0);
    EXPECT_FALSE(write("LINK.PNO", "again"));
    EXPECT_EQ(hostRead("REAL/SONG.PNO"), "new");
    ASSERT_EQ(symlink("LOOP.PNO", "LOOP.PNO"), 0);
    EXPECT_FALSE(write("LOOP.PNO", "x"));
    EXPECT_EQ(leftovers("."), 0);
    // REAL is searched too, since a temporary file made beside the real target would be left there
    // and not in the current folder.
    EXPECT_EQ(leftovers("REAL"), 0);
}

TEST_F(SafeWriteTest, AnAbandonedFileLeavesTheOldOneAndNoTrace) {
    hostFile("SONG.PNO", "old", 0644);
    {
        // The inner block ends the writer's life without a commit, so its destructor has to do the
        // cleaning up.
        SafeWrite writer;
        ASSERT_TRUE(writer.open("SONG.PNO"));
        writer.file().writeText("half");
    }  // never committed
    SafeWrite failed;
    ASSERT_TRUE(failed.open("SONG.PNO"));
    // The object is still alive when the folder is checked, so commit itself must have removed the
    // temporary file.
    EXPECT_FALSE(failed.commit(true));
    EXPECT_EQ(hostRead("SONG.PNO"), "old");
    EXPECT_EQ(leftovers("."), 0);
}

}  // namespace safe_write_test
