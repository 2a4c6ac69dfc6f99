/*
 * Paints the mode-dependent areas of the main screen from currentMode, keyboard3D and the shared
 * controls. drawMainScreen runs the area painters from the top line to the status line, and a mode
 * or keyboard change calls just the ones it needs. Where a panel is drawn it comes before its
 * controls, which it would otherwise cover. The public painters return at once while controls is
 * null, so they may be called before the controls are built.
 */
#include "shell/panels.h"

#include "edit/entry_state.h"
#include "platform/surface.h"
#include "shell/controls.h"
#include "shell/modes.h"
#include "shell/status_line.h"
#include "song/song.h"
#include "song/timeline.h"
#include "ui/graphics.h"
#include "ui/panel.h"
#include "views/keyboard_view.h"
#include "views/score_panels.h"
#include "views/score_view.h"
#include "views/screen_layout.h"
#include "views/top_line.h"

namespace {

// The 3D keyboard changes the panel's height only outside Editor mode; in Editor the normal bottom
// holds even while keyboard3D is still set.
int toolPanelBottom() {
    return currentMode != kModeEditor && keyboard3D != 0 ? layout::kToolPanelBottom3D
                                                         : layout::kToolPanelBottom;
}

void drawEditorToolRow() {
    MainControls& c = *controls;
    c.windowButton.draw();
    c.editorPlayButton.draw();
    c.cutIcon.draw();
    c.copyIcon.draw();
    c.pasteIcon.draw();
    c.chordBox->drawGrid();
    c.measureBox->drawGrid();
}

}  // namespace

void drawModePanel() {
    if (controls == nullptr) return;
    FullScreenViewport full;
    Panel panel(layout::kModePanelLeft, layout::kModePanelTop, screen.maxX,
                layout::kModePanelBottom, "", 7, 0, 1);
    panel.draw();
    platform::setColour(8);
    platform::line(layout::kPanelDividerX, layout::kModePanelTop, layout::kPanelDividerX,
                   layout::kModePanelBottom);
    controls->modeBox->drawGrid();
}

void drawToolPanel() {
    if (controls == nullptr) return;
    FullScreenViewport full;
    MainControls& c = *controls;
    const int bottom = toolPanelBottom();
    Panel panel(layout::kModePanelLeft, layout::kToolPanelTop, screen.maxX, bottom, "", 7, 0, 1);
    panel.draw();
    platform::setColour(8);
    platform::line(layout::kPanelDividerX, layout::kToolPanelTop, layout::kPanelDividerX, bottom);
    switch (currentMode) {
        case kModePlayer:
            c.playerBar->drawGrid();
            break;
        case kModeTutor:
            c.tutorBar->drawGrid();
            break;
        // Editor, and any mode without a case of its own, gets the rests or the notes, whichever
        // restsEntered picks, and the switch between them.
        default:
            (c.restsEntered ? c.restBar : c.noteBar)->drawGrid();
            c.restNoteSwitch.draw();
            break;
    }
}

void drawClefButtons() {
    if (controls == nullptr) return;
    FullScreenViewport full;
    // Both flags are set from entryClef before either button is drawn, so a clef change also
    // releases the other button.
    controls->trebleClefButton.pressed = entryClef == kTreble ? 1 : 0;
    controls->bassClefButton.pressed = entryClef == kBass ? 1 : 0;
    controls->trebleClefButton.draw();
    controls->bassClefButton.draw();
}

void drawLeftPanelTop() {
    if (controls == nullptr) return;
    FullScreenViewport full;
    MainControls& c = *controls;
    if (currentMode == kModeEditor) {
        c.hotKeyButton.draw();
    } else if (keyboard3D != 0) {
        c.viewLeft.draw();
        c.viewRight.draw();
    } else {
        Panel empty(2, 8, 103, 28, "", 7, 0, 1);
        empty.draw();
    }
}

void drawLeftPanel() {
    if (controls == nullptr) return;
    FullScreenViewport full;
    MainControls& c = *controls;
    Panel outer(layout::kLeftPanelLeft, layout::kLeftPanelTop, layout::kLeftPanelRight,
                layout::kLeftPanelBottom, "", 7, 0, 1);
    outer.pressed = 1;
    outer.draw();
    Panel inner(1, 9, 102, 216, "", 7, 0, 1);
    inner.pressed = 1;
    inner.draw();
    drawClefButtons();
    drawLeftPanelTop();
    drawKeySignatureBox();
    // Player mode adds nothing here; Editor shows beats and, only with a song and a current
    // measure, the position in it; Tutor shows its own controls.
    if (currentMode == kModeEditor) {
        showBeatCounts();
        if (theSong != nullptr && theSong->currentMeasure() != nullptr)
            showBeatPosition(beatPosition(*theSong->currentMeasure()));
    } else if (currentMode == kModeTutor) {
        c.sightReadButton.draw();
        showTutorMeasureCount();
        c.mesField->draw();
    }
}

void drawTitleAndToolPanel() {
    if (controls == nullptr) return;
    // The title area is painted before the full-screen viewport is taken here; the Editor row goes
    // on top of it.
    drawTitleArea();
    FullScreenViewport full;
    if (currentMode == kModeEditor) drawEditorToolRow();
    drawToolPanel();
}

void drawMainScreen() {
    if (controls == nullptr) return;
    drawTopLine();
    drawLeftPanel();
    redrawScore();
    drawModePanel();
    drawTitleAndToolPanel();
    drawKeyboard();
    drawStatusLine();
}
