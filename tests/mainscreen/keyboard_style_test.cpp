// The "3D draw" setting of KORVA.CFG in the running program: the Tutor's key marks follow it,
// and the quit stores it back.
#include <gtest/gtest.h>

#include <string>

#include "tests/mainscreen/main_screen_run.h"

namespace keyboard_style_test {

TEST(KeyboardStyle, ThreeDDrawFromTheConfigurationFileReachesTheKeyMarks) {
    Snapshot keys[2];
    for (int draw3D : {0, 1}) {
        KorvaRunner korva = preparedRunner("draw3d-" + std::to_string(draw3D));
        writeBytes(korva.folder() / "TUNE.PNO",
                   songFile({{{60, 0, false}, {64, 2, false}, {67, 4, false}}}));
        const std::string config = std::string("\x3c\0\0\0\0\0\x01\0", 8) +
                                   static_cast<char>(draw3D) + std::string(1, '\0');
        writeBytes(korva.folder() / "KORVA.CFG", config);
        // Tutor mode marks the keys of the current column.
        const std::string script = std::string(kStartUp) +
                                   "key F3\nwait 200\nkey o\nwait 500\nkey Enter\nwait 500\n"
                                   "key Alt+t\nwait 500\nsnapshot tutor.png\nend\n";
        KorvaRun run = korva.run({}, script);
        keys[draw3D] = readSnapshot(korva.folder() / "tutor.png");
        ASSERT_TRUE(keys[draw3D].ok()) << run.errors;
        EXPECT_EQ(readBytes(korva.folder() / "KORVA.CFG"), config);
    }
    // The flat marks and the re-rendered pressed keys differ on the keyboard, and nowhere else.
    EXPECT_FALSE(keys[1].sameAs(keys[0], 0, 277, 639, 335));
    EXPECT_TRUE(keys[1].sameAs(keys[0], 0, 0, 639, 276));
}

}  // namespace keyboard_style_test
