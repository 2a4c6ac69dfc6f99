// The measure scroll bar in the running program: which keys it takes in each mode, and the
// number its thumb shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/mainscreen/main_screen_run.h"

namespace measure_bar_test {

// The measure bar and, inside it, the stretch between its two arrows.
constexpr int kBarLeft = 7, kBarTop = 222, kBarRight = 570, kBarBottom = 237;
constexpr int kChannelLeft = 28, kChannelRight = 549;

// Opens the one song file of the run folder through File Functions.
const char* const kOpenSong = "key F3\nwait 200\nkey o\nwait 500\nkey Enter\nwait 500\n";

bool sameBar(const Snapshot& a, const Snapshot& b) {
    return a.sameAs(b, kBarLeft, kBarTop, kBarRight, kBarBottom);
}

bool sameScore(const Snapshot& a, const Snapshot& b) {
    return a.sameAs(b, 104, 8, 576, 216);
}

TEST(MeasureBar, EditorKeysWalkTheColumnsAndPlayerKeysMoveTheMeasure) {
    KorvaRunner korva = preparedRunner("column-keys");
    const std::vector<TrebleNote> scale = {{60, 0, false}, {62, 1, false}, {64, 2, false}};
    writeBytes(korva.folder() / "KEYS.PNO", songFile({scale, scale, scale}));
    const std::string script = std::string(kStartUp) + kOpenSong +
                               "snapshot start.png\n"
                               "key Right\nwait 200\nsnapshot right.png\n"
                               "key End\nwait 200\nsnapshot end.png\n"
                               "key Home\nwait 200\nsnapshot home.png\n"
                               "key End\nwait 200\nkey Right\nwait 200\nsnapshot next.png\n"
                               "key Left\nwait 200\nsnapshot back.png\n"
                               "key Alt+p\nwait 300\nsnapshot player.png\n"
                               "key Right\nwait 300\nsnapshot player-right.png\n"
                               "key Home\nwait 300\nsnapshot player-home.png\nend\n";
    KorvaRun run = korva.run({}, script);
    const auto [start, right, end, home, next, back, player, playerRight, playerHome] =
        readSnapshots(korva.folder(),
                      {"start.png", "right.png", "end.png", "home.png", "next.png", "back.png",
                       "player.png", "player-right.png", "player-home.png"});
    for (const Snapshot* s :
         {&start, &right, &end, &home, &next, &back, &player, &playerRight, &playerHome})
        ASSERT_TRUE(s->ok()) << run.errors;

    // Editor: Right, End and Home move the cursor inside the first measure; the bar stays.
    EXPECT_FALSE(sameScore(right, start));
    EXPECT_TRUE(sameBar(right, start));
    EXPECT_FALSE(sameScore(end, right));
    EXPECT_TRUE(sameBar(end, start));
    EXPECT_TRUE(home == start);
    // Right from the measure's last column crosses the bar line: the bar counts 2; Left
    // comes back into measure 1.
    EXPECT_FALSE(sameBar(next, start));
    EXPECT_TRUE(sameBar(back, start));
    EXPECT_TRUE(sameScore(back, end));

    // Player: the bar takes Right (the next measure) and Home (the first).
    EXPECT_FALSE(sameBar(playerRight, player));
    EXPECT_TRUE(sameBar(playerHome, player));
}

TEST(MeasureBar, ThumbShowsAThreeDigitMeasureNumberWhole) {
    KorvaRunner korva = preparedRunner("thumb-digits");
    writeBytes(korva.folder() / "LONG.PNO", songFile(std::vector<std::vector<TrebleNote>>(150)));
    // In Player mode End takes the bar to its last measure.
    const std::string script = std::string(kStartUp) + kOpenSong +
                               "key Alt+p\nwait 300\nkey End\nwait 300\nsnapshot last.png\nend\n";
    KorvaRun run = korva.run({}, script);
    const Snapshot last = readSnapshot(korva.folder() / "last.png");
    ASSERT_TRUE(last.ok()) << run.errors;
    // The number's black ink spans three 8-pixel digits ("150"), not two ("50").
    int left = 640, right = -1;
    for (int y = kBarTop + 2; y <= kBarBottom - 2; ++y)
        for (int x = kChannelLeft; x <= kChannelRight; ++x)
            if (last.colourAt(x, y) == kBlack) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GE(right - left + 1, 20) << left << ".." << right;
    EXPECT_LE(right - left + 1, 24) << left << ".." << right;
}

}  // namespace measure_bar_test
