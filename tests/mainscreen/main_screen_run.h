// What the main-screen tests share: runs of the korva program, snapshots read back as pixels,
// golden images and the lines of their input scripts.
#pragma once

#include <string>

#include "tests/mainscreen/song_files.h"
#include "tests/program/run_korva.h"
#include "tests/support/golden.h"
#include "tests/support/input_script.h"
#include "tests/support/snapshot.h"

using script::kOpenOnlySong;
using script::kStartUp;
using script::typed;

// A run folder with the delivered files and the keyboard pictures in place.
inline KorvaRunner preparedRunner(const std::string& name) {
    return KorvaRunner(name);
}
