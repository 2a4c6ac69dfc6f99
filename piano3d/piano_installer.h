// The first-run installer of the keyboard pictures: when a picture file is missing it explains
// why, renders all five keyboards and stores them as picture files.
#pragma once

#include "piano3d/piano_model.h"
#include "piano3d/piano_pictures.h"

// The five models in the order of kPianoPictures, already set up by loadPianoTables. Does
// nothing when every picture exists; ends the program with "Installation aborted." when the
// user aborts or a file cannot be made, after deleting all five files.
void installPianoImages(PianoModel* const models[kPictureCount]);

// Renders one picture on page 1 (its rectangle filled with the background first) and copies
// it to page 0.
void renderPianoPicture(PianoModel& model, const PianoPicture& picture);
// Stores the picture's rectangle of page 1 in its file, appending one screen-area record;
// false when the file, the buffer or a write fails.
bool storePianoPicture(const PianoPicture& picture);
