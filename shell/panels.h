// The areas of the main screen that follow the mode: the mode panel, the tool panel, the left
// panel and the title area, and the whole screen at once.
#pragma once

void drawModePanel();
void drawToolPanel();
void drawLeftPanel();
// The title area under the score (measure scroll bar, Editor tool row or title box) and the
// tool panel: what a mode change or a keyboard form change repaints.
void drawTitleAndToolPanel();
// Both clef buttons; the one of the current clef is shown pressed.
void drawClefButtons();
// The top of the left panel: the "(?)Hot-Key" button in Editor mode, the view buttons with the
// 3D keyboard, else an empty flat panel in its place.
void drawLeftPanelTop();
// Everything: top line, panels, score, keyboard and status line.
void drawMainScreen();
