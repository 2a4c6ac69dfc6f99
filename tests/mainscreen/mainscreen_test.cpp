#include <gtest/gtest.h>

#include "tests/mainscreen/main_screen_run.h"

namespace mainscreen_test {

// The status line's rows and the places of the function keys in it.
constexpr int kStatusTop = 337, kStatusBottom = 347;

int captionInk(const Snapshot& s, int x1, int x2) {
    return s.count(x1, kStatusTop, x2, kStatusBottom, kRed);
}

TEST(MainScreen, ModifiersQuitQuestionAndZoomInEditorMode) {
    KorvaRunner korva = preparedRunner("modifiers");
    const std::string script = std::string(kStartUp) +
                               "snapshot editor.png\n"
                               "hold Ctrl\nwait 100\nsnapshot ctrl.png\nrelease Ctrl\nwait 100\n"
                               "hold Shift\nwait 100\nsnapshot shift.png\nrelease Shift\n"
                               "wait 100\nkey F7\nwait 300\nsnapshot zoom.png\n"
                               "key Alt+q\nwait 300\nsnapshot quit.png\n"
                               "key Esc\nwait 300\nsnapshot cancelled.png\nend\n";
    KorvaRun run = korva.run({}, script);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.output.find("KORVA v1.1a - "), std::string::npos) << run.output;

    const auto [editor, ctrl, shift, zoom, quit, cancelled] = readSnapshots(
        korva.folder(),
        {"editor.png", "ctrl.png", "shift.png", "zoom.png", "quit.png", "cancelled.png"});
    for (const Snapshot* s : {&editor, &ctrl, &shift, &zoom, &quit, &cancelled})
        ASSERT_TRUE(s->ok()) << run.errors;

    // Every function key shows its key text in red.
    for (int key = 0; key < 8; ++key)
        EXPECT_GT(captionInk(editor, 80 * key + 2, 80 * key + 77), 0) << "key " << key;

    // Ctrl: only F1..F3 of the Ctrl bar, F3 with its word "RAM".
    for (int key = 0; key < 3; ++key) EXPECT_GT(captionInk(ctrl, 80 * key + 2, 80 * key + 77), 0);
    EXPECT_EQ(captionInk(ctrl, 242, 639), 0);
    EXPECT_GT(ctrl.count(200, kStatusTop, 237, kStatusBottom, kBlack), 0);
    EXPECT_TRUE(ctrl.sameAs(editor, 0, 0, 639, 335)) << "only the status line changes";

    // Shift in Editor mode: the legend, "Del" in red at x 8 and "Cut" in black at x 48,
    // nothing after "Paste" while the entry window is closed.
    EXPECT_GT(shift.count(8, 339, 31, 346, kRed), 0);
    EXPECT_GT(shift.count(48, 339, 71, 346, kBlack), 0);
    EXPECT_EQ(shift.count(280, kStatusTop, 639, kStatusBottom, kRed), 0);
    EXPECT_EQ(shift.count(280, kStatusTop, 639, kStatusBottom, kBlack), 0);

    // Releasing the modifiers brings the normal screen back, and F7 changes nothing in Editor.
    EXPECT_TRUE(zoom == editor);

    // Alt+Q asks "Quit program ?" in a light red box; Cancel restores the screen with Editor
    // selected again in the mode box.
    EXPECT_TRUE(matchesGolden(quit, "quit-question"));
    EXPECT_TRUE(cancelled == editor);

    // The configuration is written at the end with the defaults.
    EXPECT_EQ(readBytes(korva.folder() / "KORVA.CFG"), std::string("\x3c\0\0\0\0\0\x01\0\0\0", 10));
}

TEST(MainScreen, ModeBoxByMouseAndPlayerTitle) {
    KorvaRunner korva = preparedRunner("modes");
    // The mode box cells are 57 x 21 below a 17-pixel title from (579, 9).
    const std::string script = std::string(kStartUp) +
                               "snapshot editor.png\n"
                               "click left 600 50\nwait 300\nsnapshot player.png\n"
                               "key Alt+t\nwait 300\nsnapshot tutor.png\n"
                               "key Alt+e\nwait 300\nsnapshot back.png\nend\n";
    KorvaRun run = korva.run({}, script);
    const auto [editor, player, tutor, back] =
        readSnapshots(korva.folder(), {"editor.png", "player.png", "tutor.png", "back.png"});
    for (const Snapshot* s : {&editor, &player, &tutor, &back}) ASSERT_TRUE(s->ok()) << run.errors;

    // Each mode has its own tool panel and mode box selection; the title box
    // "K O R V A    P l a y e r" is in Player and Tutor modes only, and the Tutor's left panel
    // holds "Sight-Read" and "Mes".
    EXPECT_TRUE(matchesGolden(editor, "editor-screen"));
    EXPECT_TRUE(matchesGolden(player, "player-screen"));
    EXPECT_TRUE(matchesGolden(tutor, "tutor-screen"));
    // Back in Editor mode the screen is as it was.
    EXPECT_TRUE(back == editor);
}

}  // namespace mainscreen_test
