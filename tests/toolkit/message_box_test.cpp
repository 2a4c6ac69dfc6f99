/*
 * Opens the message, question and prompt boxes over a screen painted in one colour and checks
 * their layout, their answers and the screen they leave. The boxes wait for input, so the script
 * is queued with play before the call. It takes its snapshot while the box is up, and pagePixel
 * afterwards shows whether the painted colour has returned. The last two tests differ: one takes
 * away the memory for saving the screen, the other draws a dialog frame directly and reads the
 * button positions it sets.
 */
#include "ui/message_box.h"

#include <string>
#include <vector>

#include "platform/far_heap.h"
#include "platform/mouse.h"
#include "platform/surface.h"
#include "tests/toolkit/toolkit_session.h"
#include "ui/dialog.h"
#include "ui/input.h"

namespace message_box_test {

class Boxes : public ToolkitSession {};

// These two are filled by hooks that are lambdas without captures, so they cannot be locals of the
// test that uses them.
std::vector<std::string> statusTexts;
int scoreRepaints = 0;

TEST_F(Boxes, OneLineMessageBoxAndItsOkButton) {
    paintScreen(1);
    // Unusual values, so that an event changed by the box's own input handling would show up in
    // the checks at the end.
    inputEvent.source = 1;
    inputEvent.code = 77;
    inputEvent.kind = 2;
    const std::string shot = snapshotPath("message");
    play("wait 50\nsnapshot " + shot + "\nkey Enter\nwait 30\n");
    showMessage("0123456789");
    const Snapshot s(shot);
    ASSERT_TRUE(s.ok());
    EXPECT_TRUE(matchesGolden(s, "message-box"));
    // The outline from 229 to 449 and 140 to 191, the bevel inside it, the face.
    EXPECT_EQ(s.colourAt(229, 140), 0);
    EXPECT_EQ(s.colourAt(449, 191), 0);
    // One pixel beyond each of the four edges the painted colour must be untouched, which fixes
    // the box's exact size.
    EXPECT_EQ(s.colourAt(228, 160), 1);
    EXPECT_EQ(s.colourAt(450, 160), 1);
    EXPECT_EQ(s.colourAt(339, 139), 1);
    EXPECT_EQ(s.colourAt(339, 192), 1);
    EXPECT_EQ(s.colourAt(230, 141), 15);
    EXPECT_EQ(s.colourAt(448, 190), 8);
    EXPECT_EQ(s.colourAt(240, 180), 12);
    // The text, centred: 80 pixels from x 299, at y 150.
    EXPECT_GT(s.count(299, 150, 378, 157, 15), 0);
    EXPECT_EQ(s.count(231, 150, 298, 157, 15), 0);
    // OK: 60 x 20, centred, 15 below the line.
    EXPECT_EQ(s.colourAt(312, 170), 2);
    // 60 pixels around x 339 give 309 to 369, light at the top left corner and dark at the bottom
    // right.
    EXPECT_EQ(s.colourAt(309, 166), 15);
    EXPECT_EQ(s.colourAt(369, 186), 8);
    EXPECT_GT(s.count(331, 172, 346, 179, 15), 0);
    // Afterwards the screen and the caller's event are as before.
    EXPECT_EQ(platform::pagePixel(0, 300, 160), 1);
    EXPECT_EQ(platform::pagePixel(0, 229, 140), 1);
    EXPECT_EQ(inputEvent.source, 1);
    EXPECT_EQ(inputEvent.code, 77);
    EXPECT_EQ(inputEvent.kind, 2);
}

TEST_F(Boxes, ThreeLinesMakeABox73High) {
    paintScreen(1);
    const char* lines[] = {"First line", "Second", "Third"};
    const std::string shot = snapshotPath("lines");
    play("wait 50\nsnapshot " + shot + "\nkey Esc\nwait 30\n");
    showLines(lines, 3);
    const Snapshot s(shot);
    ASSERT_TRUE(s.ok());
    EXPECT_TRUE(matchesGolden(s, "message-box-three-lines"));
    EXPECT_EQ(s.colourAt(300, 140), 0);
    // One line makes the box 51 high, and two more at 11 pixels each make it 73: from y 140 to
    // 213, with 214 outside.
    EXPECT_EQ(s.colourAt(300, 213), 0);
    EXPECT_EQ(s.colourAt(300, 214), 1);
    // The button moves down with the text: 166 for one line plus 22 is 188.
    EXPECT_EQ(s.colourAt(309, 188), 15);  // OK from y 188
    EXPECT_EQ(s.colourAt(369, 208), 8);   // to y 208
    EXPECT_EQ(s.colourAt(320, 198), 2);
    // Each line 11 pixels below the one before.
    EXPECT_GT(s.count(299, 150, 378, 157, 15), 0);
    EXPECT_GT(s.count(299, 161, 378, 168, 15), 0);
    EXPECT_GT(s.count(299, 172, 378, 179, 15), 0);
    EXPECT_EQ(platform::pagePixel(0, 300, 213), 1);
}

TEST_F(Boxes, QuestionsAnswerByKey) {
    // The expected answers, with -1 where the key is not tried on that question. Esc is the one
    // key tried on both, and it means Cancel each time: 2 of three answers, 1 of two.
    struct Case {
        const char* key;
        int yesNoCancel;
        int okCancel;
    } cases[] = {{"y", 0, -1}, {"n", 1, -1}, {"Esc", 2, 1}, {"Enter", -1, 0}};
    for (const Case& c : cases) {
        if (c.yesNoCancel >= 0) {
            play(keys({c.key}));
            EXPECT_EQ(askYesNoCancel("Save changes ?"), c.yesNoCancel) << c.key;
        }
        if (c.okCancel >= 0) {
            play(keys({c.key}));
            EXPECT_EQ(askOkCancel("Overwrite ?"), c.okCancel) << c.key;
        }
    }
}

TEST_F(Boxes, MessageClosesOnEscape) {
    paintScreen(1);
    play(keys({"x", "Esc"}));
    showMessage("Escape closes me");
    // The box's top left corner, covered while it was open, shows the painted colour again.
    EXPECT_EQ(platform::pagePixel(0, 229, 140), 1);
}

TEST_F(Boxes, YesNoCancelButtonsAndAClick) {
    paintScreen(1);
    const std::string shot = snapshotPath("yes-no-cancel");
    // Three buttons from x = 229 + (220 - 200) / 2 = 239, 70 apart; click No.
    play("wait 50\nsnapshot " + shot + "\nclick left 330 175\nwait 300\n");
    // The mouse must be present before the question opens; play has merely queued the click so
    // far.
    platform::mouseSetPresent(true);
    mouseReset();
    EXPECT_EQ(askYesNoCancel("Keep it ?"), 1);
    platform::mouseSetPresent(false);
    mouseReset();
    const Snapshot s(shot);
    ASSERT_TRUE(s.ok());
    EXPECT_TRUE(matchesGolden(s, "yes-no-cancel-question"));
    EXPECT_EQ(s.colourAt(245, 170), 3);   // Yes
    EXPECT_EQ(s.colourAt(315, 170), 3);   // No
    EXPECT_EQ(s.colourAt(385, 170), 4);   // Cancel
    // Yes ends at x 299 and No starts at 309, so x 304 shows the box's face.
    EXPECT_EQ(s.colourAt(304, 175), 12);  // the gap between Yes and No
}

TEST_F(Boxes, OkCancelQuestion) {
    paintScreen(1);
    const std::string shot = snapshotPath("ok-cancel");
    play("wait 50\nsnapshot " + shot + "\n" + keys({"Esc"}));
    EXPECT_EQ(askOkCancel("Save file <A.PNO> ? "), 1);
    EXPECT_TRUE(matchesGolden(Snapshot(shot), "ok-cancel-question"));
    EXPECT_EQ(platform::pagePixel(0, 320, 175), 1);
}

TEST_F(Boxes, PromptBoxTakesOnlyItsKeys) {
    paintScreen(1);
    const std::string shot = snapshotPath("prompt");
    // x and Enter are not in the list of keys passed below, so the prompt must wait on for n.
    play("wait 50\nsnapshot " + shot + "\n" + keys({"x", "Enter", "n"}));
    KeyResult result;
    promptBox(result, "Clear <A.PNO> before save ? (Y/N): ", "YN\033");
    // The answer comes back as a capital, although a small n was typed.
    EXPECT_EQ(result.code, 'N');
    EXPECT_EQ(result.kind, 1);
    EXPECT_TRUE(matchesGolden(Snapshot(shot), "prompt-box"));
    EXPECT_EQ(platform::pagePixel(0, 320, 150), 1);
}

TEST_F(Boxes, NoMemoryForTheScreenSendsTheMessageToTheStatusLine) {
    statusTexts.clear();
    scoreRepaints = 0;
    const ProgramHooks savedHooks = programHooks;
    const DialogHooks savedDialog = dialogHooks;
    programHooks.statusMessage = [](const char* text) { statusTexts.emplace_back(text); };
    // Reports that nothing could be freed, so the boxes cannot get their memory that way either.
    programHooks.releaseMemory = []() -> int16_t { return 0; };
    dialogHooks.redrawScore = [] { ++scoreRepaints; };
    // The budget is shared by the whole program, so it is kept here and put back at the end for
    // later tests.
    const std::size_t budget = platform::farHeapBudget();
    platform::setFarHeapBudget(0);
    paintScreen(1);

    // No script is queued: the call must return without waiting for a key, or the session's quit
    // handler would end the run.
    showMessage("Disk full. Hit <Enter>.");
    ASSERT_EQ(statusTexts.size(), 1u);
    EXPECT_EQ(statusTexts[0], "Disk full. Hit <Enter>.");
    EXPECT_EQ(platform::pagePixel(0, 229, 140), 1);  // no box drawn

    // The questions are asked anyway and the score is repainted afterwards.
    play(keys({"Enter"}));
    EXPECT_EQ(askOkCancel("Overwrite ?"), 0);
    // One repaint in total over both calls. With no saved screen to put back, the question has to
    // have the score drawn again.
    EXPECT_EQ(scoreRepaints, 1);

    platform::setFarHeapBudget(budget);
    programHooks = savedHooks;
    dialogHooks = savedDialog;
}

TEST_F(Boxes, FrameOfTheLargerDialogs) {
    paintScreen(1);
    // Not a modal call, so it needs no script. The three flags ask for OK, Cancel and Help.
    dialogFrame(151, 60, 484, 330, "Open", true, true, true);
    EXPECT_EQ(platform::pagePixel(0, 151, 60), 15);
    EXPECT_EQ(platform::pagePixel(0, 156, 100), 8);  // sunken inset
    EXPECT_EQ(platform::pagePixel(0, 157, 66), 15);  // title bar
    // The buttons are lined up from the right, 70 apart: 269, 339 and 409, the last ending at 469,
    // 15 short of the window's edge.
    EXPECT_EQ(okButton.x1, 484 - 215);
    EXPECT_EQ(okButton.y1, 300);
    EXPECT_EQ(cancelButton.x1, okButton.x1 + 70);
    EXPECT_EQ(helpButton.x2, helpButton.x1 + 60);
    EXPECT_EQ(platform::pagePixel(0, okButton.x1 + 3, 305), 2);
    EXPECT_EQ(platform::pagePixel(0, helpButton.x1 + 3, 305), 7);
    dialogFrame(151, 60, 484, 330, "Only OK", true, false, false);
    // On its own, OK takes the rightmost place, x 409, which Help had before.
    EXPECT_EQ(okButton.x1, 484 - 75);
}

}  // namespace message_box_test
