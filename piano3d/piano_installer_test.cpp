/*
 * Runs the installer from start to finish in a temporary folder, with scripted keys in place of a
 * user. The fixture opens the screen, builds one model per picture and makes the program's abort
 * throw, so a test can see an aborted run and go on to inspect the folder. The checks then read
 * the stored files byte by byte, or look at single pixels of the two pages.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/hooks.h"
#include "piano3d/keyboard_colours.h"
#include "piano3d/piano_installer.h"
#include "piano3d/piano_pictures.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/script.h"
#include "platform/surface.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/script_player.h"
#include "ui/graphics.h"

namespace piano_installer_test {

// A type of its own, so the catch clauses take only the installer's abort and let other exceptions
// fail the test.
struct Aborted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string lastLineMessage;

// A fresh current folder, the screen open, the five models set up, and an abort that throws.
class Installer : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_.emplace("install");
        ASSERT_TRUE(scratch_->ok());
        folder_ = scratch_->path();
        // Saved before the next line replaces a hook, so that TearDown can put the real ones back.
        savedHooks_ = programHooks;
        // abortInstallation must not return, so the hook leaves by throwing, with the message kept
        // for the tests to compare.
        programHooks.abortProgram = [](const char* text) { throw Aborted(text); };
        startGraphics();
        // The pictures use the start-up colours; TearDown resets them, as they are shared by the
        // whole program.
        setKeyboardColours();
        for (int i = 0; i < kPictureCount; ++i) {
            owned_[i] =
                std::make_unique<PianoModel>(kPianoPictures[i].firstKey, kPianoPictures[i].lastKey);
            setUpPictureModel(*owned_[i], kPianoPictures[i]);
            models_[i] = owned_[i].get();
        }
    }
    void TearDown() override {
        // Waiting keys and the rest of a script are dropped, so that they cannot answer a prompt
        // in the next test.
        platform::biosClearKeys();
        std::string error;
        platform::loadScript("", error);
        endGraphics();
        resetKeyboardColours();
        programHooks = savedHooks_;
        scratch_.reset();
    }

    // Keys arrive as the installer waits for them.
    static void script(const std::string& text) { playScript(text); }
    void install() { installPianoImages(models_); }
    // The host file behind a DOS name (the DOS view shows host names in upper case).
    static std::string host(const char* name) { return platform::dosHostPath(name); }
    static bool exists(const char* name) { return platform::dosFileExists(name); }
    static std::string contents(const char* name) {
        std::ifstream in(host(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Reads a little-endian signed word, the reverse of the installer's putWord.
    static int word(const std::string& s, int at) {
        return static_cast<int16_t>(static_cast<uint8_t>(s[at]) |
                                    (static_cast<uint8_t>(s[at + 1]) << 8));
    }
    void expectNoPictures() {
        for (const PianoPicture& p : kPianoPictures)
            EXPECT_FALSE(exists(p.imageFile)) << p.imageFile;
    }
    void expectWholePictures() {
        for (const PianoPicture& p : kPianoPictures) {
            const std::string s = contents(p.imageFile);
            ASSERT_GE(s.size(), 10u) << p.imageFile;
            EXPECT_EQ(word(s, 0), 0);
            EXPECT_EQ(word(s, 2), p.top);
            EXPECT_EQ(word(s, 4), 639);
            EXPECT_EQ(word(s, 6), 335);
            // Picture sizes can pass 32767, which word returns as negative: 60000 reads as -5536,
            // and the cast restores 60000.
            const unsigned size = static_cast<uint16_t>(word(s, 8));
            // The corners are inclusive, 0 to 639 and the picture's top to 335, the same rectangle
            // the installer measured.
            EXPECT_EQ(size, platform::imageSize(0, p.top, 639, 335));
            EXPECT_EQ(s.size(), 10u + size) << p.imageFile;  // one record: old files were deleted
        }
        EXPECT_EQ(pianoImagesPresent(), 1);
    }

    PianoModel* models_[kPictureCount];

  private:
    std::unique_ptr<PianoModel> owned_[kPictureCount];
    std::string folder_;
    std::optional<ScratchFolder> scratch_;
    ProgramHooks savedHooks_;
};

TEST_F(Installer, CreatesTheFivePicturesAndKeepsTheStyle) {
    drawPressedIn3D = 0;
    // The one key answers the opening prompt. No further key is waiting during creation, so the
    // abort question does not come up.
    script("wait 50\nkey x\n");
    install();
    expectWholePictures();
    // The installer switches the style to 1 while it works, so 0 here shows that it was restored.
    EXPECT_EQ(drawPressedIn3D, 0);
    // The user saw the last picture on page 0.
    EXPECT_EQ(platform::pagePixel(0, 320, 300), platform::pagePixel(1, 320, 300));
}

TEST_F(Installer, DoesNothingWhenEveryPictureIsThere) {
    script("wait 50\nkey x\n");
    install();
    platform::setActivePage(0);
    platform::clearPage();
    install();  // no prompt: nothing would answer it
    // This pixel lies inside the installer's panel, which spans columns 100 to 550 and rows 50 to
    // 200 and is filled with colour 7. Still 0 after the clearing, it shows that nothing was
    // drawn.
    EXPECT_EQ(platform::pagePixel(0, 120, 60), 0);
}

TEST_F(Installer, RebuildsAllFiveWhenOneIsMissingOrDamaged) {
    script("wait 50\nkey x\n");
    install();
    platform::dosDelete("pianoV2.img");
    // One missing file is enough to make the whole set count as absent, which is why the second
    // run makes all five.
    EXPECT_EQ(pianoImagesPresent(), 0);
    script("wait 50\nkey x\n");
    install();
    expectWholePictures();
    // A cut-off file counts as missing.
    const std::string s = contents("piano88.img");
    // Half the file still holds a complete header, so the check has to notice the missing pixels
    // and not just that the file exists.
    std::ofstream(host("piano88.img"), std::ios::binary | std::ios::trunc)
        << s.substr(0, s.size() / 2);
    EXPECT_EQ(pianoImagesPresent(), 0);
}

TEST_F(Installer, EscapeAbortsAndDeletesThePicturesThere) {
    // Four of the five are there (any bytes): the installer asks, and Escape leaves none.
    for (int i = 0; i < kPictureCount - 1; ++i)
        std::ofstream(host(kPianoPictures[i].imageFile), std::ios::binary) << "old picture";
    script("wait 50\nkey Esc\n");
    try {
        install();
        // Reached only if install returns normally, which would otherwise let the test pass
        // without an abort.
        FAIL() << "not aborted";
    } catch (const Aborted& e) {
        EXPECT_STREQ(e.what(), "Installation aborted.");
    }
    expectNoPictures();
}

TEST_F(Installer, AbortQuestionDuringCreation) {
    struct Case {
        const char* answer;
        bool aborted;
    } cases[] = {{"N", false}, {"Space", false}, {"Y", true}};
    // Space stands for any answer other than Y: the installation goes on, just as after N.
    for (const Case& c : cases) {
        // The second key waits in the buffer while the first picture is made; the answer
        // comes when the question waits for it.
        script(std::string("wait 50\nkey x\nkey q\nwait 50\nkey ") + c.answer + "\n");
        bool aborted = false;
        try {
            install();
        } catch (const Aborted& e) {
            aborted = true;
            EXPECT_STREQ(e.what(), "Installation aborted.");
        }
        EXPECT_EQ(aborted, c.aborted) << c.answer;
        if (c.aborted)
            expectNoPictures();
        else
            expectWholePictures();
        // Clears the folder for the next case; with all five files present install would return at
        // once and leave the scripted keys unread.
        for (const PianoPicture& p : kPianoPictures) platform::dosDelete(p.imageFile);
    }
}

TEST_F(Installer, AFileThatCannotBeWrittenAbortsAndDeletesTheOthers) {
    // The name is in upper case to match the host form of DOS names. A folder cannot be opened for
    // appending, so storing this picture fails.
    ASSERT_EQ(mkdir("PIANOV1.IMG", 0755), 0);  // a folder where a picture should go
    // The x starts the installation, and Enter dismisses the error message about the file.
    script("wait 50\nkey x\nwait 50\nkey Enter\n");
    EXPECT_THROW(install(), Aborted);
    for (int i = 0; i < kPictureCount; ++i) {
        // Entry 2 is left out because the folder made above stands under its name; the other four
        // must be gone, including those already stored before the failure.
        if (i != 2) {
            EXPECT_FALSE(exists(kPianoPictures[i].imageFile)) << i;
        }
    }
}

}  // namespace piano_installer_test
