#include <cstdint>

#include "platform/surface.h"
#include "shell/file_commands.h"
#include "ui/button.h"
#include "ui/colours.h"
#include "ui/dialog.h"
#include "ui/dialog_scope.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace {

constexpr int kLeft = 180, kTop = 90, kRight = kLeft + 275, kBottom = kTop + 170;
constexpr int kHelpContext = 10;
// Columns are 87 pixels apart and buttons 60 wide, leaving gaps of 27. The last column ends at
// kLeft + 254, inside the box's 275.
constexpr int kColumnX[3] = {kLeft + 20, kLeft + 107, kLeft + 194};
constexpr int kHeadingY = kTop + 34;
constexpr int kFirstRowY = kTop + 48;
constexpr int kRowStep = 25;
constexpr int kChoiceFlashMs = 150;

struct Choice {
    const char* text;
    char key;  // within its column: the column's own key first for Import and Export
    int code;
};
// Indexed by column, then row. The codes run across the Import and Export columns, 4 and 5, 6 and
// 7, 8 and 9, and must match the switch in fileFunctionsCommand.
constexpr Choice kChoices[3][3] = {
    {{"Open", 'O', 1}, {"New", 'N', 2}, {"Save", 'S', 3}},
    {{"MIDI", 'M', 4}, {"Buffer", 'B', 6}, {"Lyrics", 'L', 8}},
    {{"MIDI  ", 'M', 5}, {"Buffer", 'B', 7}, {"Lyrics", 'L', 9}},
};

// The heading over the Import or Export column, its letter marked while its column is active.
void drawHeading(int column, const char* text, bool active) {
    const int ink = active ? colour::kWhite : colour::kBlack;
    drawText(kColumnX[column], kHeadingY, text, ink, colour::kLightGrey, false);
    platform::setColour(ink);
    platform::line(kColumnX[column], kHeadingY + 8, kColumnX[column] + 7, kHeadingY + 8);
}

}  // namespace

int fileFunctionsDialog() {
    DialogScope scope(
        {.x1 = kLeft, .y1 = kTop, .x2 = kRight, .y2 = kBottom, .helpContext = kHelpContext});
    dialogFrame(kLeft, kTop, kRight, kBottom, "File Functions", true, true, true);
    PushButton buttons[3][3];
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            const Choice& choice = kChoices[col][row];
            const int x = kColumnX[col], y = kFirstRowY + kRowStep * row;
            // Open, New and Save answer their letters; the others theirs after I or E.
            buttons[col][row] = PushButton({.bounds = {x, y, x + 60, y + 20},
                                            .caption = choice.text,
                                            .key = choice.key,
                                            .underline = 0});
            buttons[col][row].keyEnabled = col == 0 ? 1 : 0;
            buttons[col][row].draw();
        }
    }
    int active = 0;  // 1 Import, 2 Export: their letters choose in that column
    drawHeading(1, "Import", false);
    drawHeading(2, "Export", false);
    okButton.keyEnabled = 0;
    int result = 0;
    for (;;) {
        waitEvent();
        if (isKeyEvent(kKeyCharacter, 'I') || isKeyEvent(kKeyCharacter, 'E')) {
            active = inputEvent.code == 'I' ? 1 : 2;
            drawHeading(1, "Import", active == 1);
            drawHeading(2, "Export", active == 2);
            for (int col = 1; col < 3; ++col)
                for (PushButton& b : buttons[col]) b.keyEnabled = col == active ? 1 : 0;
            continue;
        }
        int chosen = 0;
        // Both loops stop at the first button that takes the event, so no second button is offered
        // it.
        for (int col = 0; col < 3 && chosen == 0; ++col)
            for (int row = 0; row < 3 && chosen == 0; ++row)
                if (dispatch(buttons[col][row]) != 0) chosen = kChoices[col][row].code;
        if (chosen != 0) {
            // OK pressed for a moment: the choice is taken.
            flashButton(okButton, kChoiceFlashMs);
            result = chosen;
            break;
        }
        if (dispatch(cancelButton) != 0) break;
        if (dispatch(helpButton) != 0) scope.showHelp();
    }
    // okButton is shared with other dialogs, so both ways out of the loop must pass here to give
    // it its key back.
    okButton.keyEnabled = 1;
    return result;
}
