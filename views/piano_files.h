// The piano tables and pictures of the keyboard view: the point and mark tables delivered with
// the program, the pictures the installer made, the five keyboard models built beside them,
// and the current 3D view.
#pragma once

#include <cstdint>

#include "piano3d/key_positions.h"
#include "piano3d/piano_model.h"
#include "piano3d/piano_pictures.h"
#include "ui/screen_area.h"

constexpr int kViewCount = 4;

struct PianoFiles {
    KeyPositionTable pointTable;  // piano88.pnt: pointer boxes on the flat picture
    KeyPositionTable flatMarks;   // piano88.mrk
    KeyPositionTable viewMarks;   // the mark table of the current view
    ScreenArea flatPicture;
    ScreenArea viewPicture;
    bool viewPictureLoaded = false;
    int16_t currentView = 1;
    ScreenArea markSave[kTableNotes];  // what lay under each drawn mark
    // The full model (21..108) first, then views 0 to 3, in the order of kPianoPictures.
    PianoModel* models[kPictureCount] = {};

    PianoModel& fullModel() { return *models[kFlatPicture]; }
    PianoModel& viewModel() { return *models[1 + currentView]; }
};

extern PianoFiles pianoFiles;

// Start-up: reads the point and flat mark tables, builds the five models, makes view 1 current
// with its marks and sets the keyboard colours. A missing table ends the program.
void loadPianoTables();
// Start-up after loadPianoTables: runs the picture installer with the five models when a
// picture is missing or damaged.
void installMissingPictures();
// Reads piano88.img; a missing or damaged file or no memory for it ends the program.
void loadFlatPicture();
// Reads the current view's picture. A missing or damaged file ends the program; a memory
// shortage leaves the picture empty with farAllocFailed raised for the caller to handle.
void loadViewPicture();
// Reads the current view's mark table; a missing file ends the program.
void loadViewMarks();
// Releases the view picture's image (the rectangle stays).
void freeViewPicture();
// Shut-down: the models, the pictures and the mark save areas.
void freePianoData();

// Reads a 512-byte key table from an open file; entries a short file does not cover, and
// entries off the screen, count as "no key" (-1).
void readKeyTable(platform::DosFile& file, KeyPositionTable& table);
