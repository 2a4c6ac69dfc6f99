// The host side of the keyboard test fixture: a scratch folder as the current folder.
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "views/keyboard_test_fixture.h"

void KeyboardFolder::SetUp() {
    scratch_.emplace("keyboard");
    ASSERT_TRUE(scratch_->ok());
    folder_ = scratch_->path();
    // The delivered tables, from the build's share folder (tests run in the build folder).
    const char* share = std::getenv("KORVA_SHARE_DIR");
    const std::string shareDir = share != nullptr ? share : scratch_->previous() + "/share/korva";
    // The quotes keep folder names with blanks together, while piano* stays outside them so that
    // the shell expands it.
    ASSERT_EQ(std::system(("cp '" + shareDir + "'/piano* '" + folder_ + "'").c_str()), 0);
    savedHooks_ = programHooks;
    // Throwing lets a test catch a fatal failure instead of ending the whole run.
    programHooks.abortProgram = [](const char* text) { throw Aborted(text); };
    programHooks.showMessage = [](const char* text) { lastMessage() = text; };
    programHooks.releaseMemory = []() -> int16_t { return 0; };
    lastMessage().clear();
    startGraphics();
}

// Puts back the global state that tests may change, so that each test starts alike. The saved
// hooks return only after the piano data and graphics are released.
void KeyboardFolder::TearDown() {
    freePianoData();
    keyboard3D = 0;
    drawPressedIn3D = 0;
    for (uint8_t& marked : keyMarkState) marked = 0;
    resetKeyboardColours();
    endGraphics();
    programHooks = savedHooks_;
    farAllocFailed = 0;
    scratch_.reset();
}

void KeyboardFolder::makePictures() {
    // Pictures are rendered with the flag at 1; the caller's value is put back after the loop.
    const int16_t style = drawPressedIn3D;
    drawPressedIn3D = 1;
    for (int i = 0; i < kPictureCount; ++i) {
        // Removes an earlier image first, so that a file found afterwards comes from this run.
        platform::dosDelete(kPianoPictures[i].imageFile);
        renderPianoPicture(*pianoFiles.models[i], kPianoPictures[i]);
        ASSERT_TRUE(storePianoPicture(kPianoPictures[i]));
    }
    drawPressedIn3D = style;
}

void KeyboardFolder::startKeyboard() {
    // Has to come first, because makePictures dereferences the models.
    loadPianoTables();
    makePictures();
    loadFlatPicture();
    platform::setActivePage(0);
    platform::clearPage();
    drawKeyboard();
}
