// Joins the views and the song to the shell: the hooks through which they ask for the panels,
// the mode, the layout pass and the repaint of the main screen.
#pragma once

void linkScreens();
void unlinkScreens();
// The whole main screen from scratch (start-up, after the help viewer).
void drawWholeScreen();
