#include "piano3d/keyboard_colours.h"

int16_t pressedKeyColours[4][4] = {{15, 0, 8, 7}, {15, 0, 8, 7}, {15, 0, 8, 7}, {15, 0, 8, 7}};
int16_t keyboardBackground = 3;
int16_t drawPressedIn3D = 0;

void setKeyboardColours() {
    static constexpr int16_t kStartUp[4][4] = {
        {10, 2, 8, 10},  // treble key struck at the current position
        {11, 3, 8, 11},  // bass key struck at the current position
        {7, 7, 8, 8},    // held
        {7, 7, 8, 8},
    };
    for (int s = 0; s < 4; ++s)
        for (int role = 0; role < 4; ++role) pressedKeyColours[s][role] = kStartUp[s][role];
    keyboardBackground = 4;
}

void resetKeyboardColours() {
    for (auto& entry : pressedKeyColours) {
        entry[0] = 15;
        entry[1] = 0;
        entry[2] = 8;
        entry[3] = 7;
    }
    keyboardBackground = 3;
}
