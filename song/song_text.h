// A song or buffer as plain text, one line per song, measure, column and note: for the
// command-line companion and for comparing songs. Texts are quoted with " and \ escaped by a
// backslash and control characters written as \xHH; the screen's characters are UTF-8.
#pragma once

#include <string>

#include "core/far_list.h"
#include "song/measure.h"
#include "song/song_settings.h"

std::string songText(const SongSettings& settings, int textMode,
                     const FarListOf<Measure>& measures);
