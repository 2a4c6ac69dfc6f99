/*
 * Tests loading of the piano tables and pictures against real files in the fixture's folder. The
 * cases rename, shorten or alter those files, or shrink the far heap, then compare the loaded
 * state or the text that abortMessage returns. Most follow the program's own order: tables first,
 * then pictures made by makePictures or the installer, then the loaders.
 */
#include <fstream>

#include "piano3d/key_positions.h"
#include "tests/support/script_player.h"
#include "views/keyboard_test_fixture.h"

namespace piano_files_test {

using PianoFilesTest = KeyboardFolder;

TEST_F(PianoFilesTest, StartUpLoadsTablesModelsAndColours) {
    EXPECT_EQ(keyboardBackground, 3);
    loadPianoTables();
    EXPECT_EQ(pianoFiles.currentView, 1);
    EXPECT_EQ(keyboardBackground, 4);
    const int16_t expected[4][4] = {{10, 2, 8, 10}, {11, 3, 8, 11}, {7, 7, 8, 8}, {7, 7, 8, 8}};
    for (int s = 0; s < 4; ++s)
        for (int r = 0; r < 4; ++r) EXPECT_EQ(pressedKeyColours[s][r], expected[s][r]);
    // First key, last key and split index per model, in the order of kPianoPictures: the full
    // keyboard, then views 0 to 3.
    const int ranges[5][3] = {
        {21, 108, 53}, {21, 79, 33}, {31, 88, 35}, {43, 100, 35}, {50, 108, 36}};  // 51 is black
    for (int i = 0; i < kPictureCount; ++i) {
        EXPECT_EQ(pianoFiles.models[i]->firstKey, ranges[i][0]);
        EXPECT_EQ(pianoFiles.models[i]->lastKey, ranges[i][1]);
        EXPECT_EQ(pianoFiles.models[i]->splitIndex, ranges[i][2]);
        EXPECT_TRUE(pianoFiles.models[i]->showNoteNames && pianoFiles.models[i]->showFingers);
    }
    // The delivered tables are the ones the models compute: marks and pointers on the keys.
    KeyPositionTable computed;
    // The rectangle's top, 277, is also the top of the flat picture; the view below uses 238 in
    // the same way.
    computeMarkTable(pianoFiles.fullModel(), {0, 277, 639, 335}, computed);
    for (int n = 0; n < kTableNotes; ++n) {
        EXPECT_EQ(pianoFiles.flatMarks.entry[n].x, computed.entry[n].x) << n;
        EXPECT_EQ(pianoFiles.flatMarks.entry[n].y, computed.entry[n].y) << n;
        const bool onKeyboard = n >= 21 && n <= 108;
        EXPECT_EQ(pianoFiles.pointTable.entry[n].x != -1, onKeyboard) << n;
    }
    // models[2][0] is the model object itself, at index 1 + currentView for view 1, so it matches
    // the viewMarks loaded at start-up.
    computeMarkTable(pianoFiles.models[2][0], {0, 238, 639, 335}, computed);
    for (int n = 0; n < kTableNotes; ++n)
        EXPECT_EQ(pianoFiles.viewMarks.entry[n].x, computed.entry[n].x) << n;
}

TEST_F(PianoFilesTest, MissingTablesEndTheProgram) {
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"piano88.pnt", "Error opening file piano88.pnt. Program aborted."},
        {"piano88.mrk", "Error opening file piano88.mrk. Program aborted."},
        {"pianoV1.mrk", "Error opening file pianoVx.mrk. Program aborted."},
    };
    for (const Case& c : cases) {
        const std::string host = hostPath(c.file);
        ASSERT_EQ(std::rename(host.c_str(), (host + ".away").c_str()), 0);
        EXPECT_EQ(abortMessage([] { loadPianoTables(); }), c.message);
        // The file must be back before the next case, or that case would stop at this file's
        // message instead of its own.
        ASSERT_EQ(std::rename((host + ".away").c_str(), host.c_str()), 0);
        // With pianoV1.mrk missing, the failure comes after the five models were built, so they
        // are released before the next round.
        freePianoData();
    }
}

TEST_F(PianoFilesTest, ShortOrWildTablesLeaveNotesWithoutKeys) {
    // An entry is two little-endian 16-bit numbers: 10 00 is 16 and 20 01 is 0x0120 = 288. The
    // explicit length 8 is needed because the text contains zero bytes, and it covers entries 0
    // and 1 alone.
    std::ofstream(hostPath("piano88.mrk"), std::ios::binary | std::ios::trunc)
        << std::string("\x10\x00\x20\x01\xff\x7f\x20\x01", 8);  // (16, 288), (32767, 288)
    loadPianoTables();
    EXPECT_EQ(pianoFiles.flatMarks.entry[0].x, 16);
    EXPECT_EQ(pianoFiles.flatMarks.entry[0].y, 288);
    EXPECT_EQ(pianoFiles.flatMarks.entry[1].x, -1);   // off the screen
    EXPECT_EQ(pianoFiles.flatMarks.entry[60].x, -1);  // not in the file
}

TEST_F(PianoFilesTest, PicturesLoadAndDamagedOnesEndTheProgram) {
    loadPianoTables();
    // No picture exists yet, so this fails on opening; the later failures are on reading.
    EXPECT_EQ(abortMessage([] { loadFlatPicture(); }),
              "Error opening file piano88.img. Program aborted.");
    makePictures();
    EXPECT_EQ(pianoImagesPresent(), 1);
    loadFlatPicture();
    EXPECT_EQ(pianoFiles.flatPicture.y1, 277);
    loadViewPicture();
    EXPECT_TRUE(pianoFiles.viewPictureLoaded);
    EXPECT_EQ(pianoFiles.viewPicture.y1, 238);
    freeViewPicture();
    EXPECT_FALSE(pianoFiles.viewPictureLoaded);
    EXPECT_FALSE(pianoFiles.viewPicture.hasImage());
    EXPECT_EQ(pianoFiles.viewPicture.y1, 238);  // the rectangle stays

    // A picture cut short, or one whose record claims another rectangle.
    std::string bytes;
    {
        std::ifstream in(hostPath("piano88.img"), std::ios::binary);
        // Keeps the complete file in memory before it is cut, so that the second damage can start
        // from whole data.
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(hostPath("piano88.img"), std::ios::binary | std::ios::trunc)
        << bytes.substr(0, 500);
    EXPECT_EQ(pianoImagesPresent(), 0);
    EXPECT_EQ(abortMessage([] { loadFlatPicture(); }),
              "Error reading file piano88.img. Program aborted.");
    // The top is stored low byte first at offset 2: 277 is 0x0115, and replacing 0x15 with 0x20
    // gives 0x0120 = 288. The length stays right, so the rectangle check has to catch it.
    bytes[2] = 0x20;  // top 288 instead of 277
    std::ofstream(hostPath("piano88.img"), std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(pianoImagesPresent(), 0);
    EXPECT_EQ(abortMessage([] { loadFlatPicture(); }),
              "Error reading file piano88.img. Program aborted.");
}

TEST_F(PianoFilesTest, NoMemoryForTheFlatPictureEndsTheProgram) {
    loadPianoTables();
    makePictures();
    const std::size_t budget = platform::farHeapBudget();
    // Budget minus what is left is what is in use, so this leaves about 1000 bytes free. With a
    // budget of 400000 and 300000 left, the new limit is 101000. Tables and pictures are made
    // beforehand, while memory is still ample.
    platform::setFarHeapBudget(budget - platform::farCoreLeft() + 1000);
    const std::string message = abortMessage([] { loadFlatPicture(); });
    // Restored before the check, so the small heap does not outlast the measurement.
    platform::setFarHeapBudget(budget);
    EXPECT_EQ(message, "Not enough memory for piano88.img");
}

// Start-up without pictures: the installer makes them; the next start finds them and skips it.
TEST_F(PianoFilesTest, FirstStartInstallsThePictures) {
    loadPianoTables();
    // The Enter key is queued before the installer runs, since nobody is there to answer its
    // prompt.
    playScript("wait 50\nkey Enter\n");
    installMissingPictures();
    loadFlatPicture();
    EXPECT_EQ(pianoImagesPresent(), 1);
    EXPECT_TRUE(pianoFiles.flatPicture.hasImage());
    // Freeing and reloading imitates a second program start with the pictures now on disk.
    freePianoData();
    loadPianoTables();
    // The page is cleared so that the pixel checked below would show whether the installer drew
    // its screen again.
    platform::setActivePage(0);
    platform::clearPage();
    installMissingPictures();  // nothing would answer a prompt
    EXPECT_EQ(platform::pagePixel(0, 120, 60), 0);
    loadFlatPicture();
}

}  // namespace piano_files_test
