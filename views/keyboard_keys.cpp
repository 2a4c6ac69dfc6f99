#include <vector>

#include "piano3d/draw_keys.h"
#include "piano3d/keyboard_colours.h"
#include "piano3d/piano_model.h"
#include "platform/surface.h"
#include "song/codes.h"
#include "song/measure.h"
#include "song/rational.h"
#include "song/song.h"
#include "song/song_settings.h"
#include "song/timeline.h"
#include "ui/graphics.h"
#include "views/keyboard_view.h"
#include "views/piano_files.h"
#include "views/screen_layout.h"

namespace {

std::vector<const Column*> columnsOf(const Measure& measure) {
    std::vector<const Column*> columns;
    measure.columns.forEach([&](const Column* c) { columns.push_back(c); });
    return columns;
}

// Index of the measure's current column, -1 when it has none.
int currentIndex(const Measure& measure, const std::vector<const Column*>& columns) {
    const Column* current = measure.columns.cursorItem();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        if (columns[i] == current) return i;
    return -1;
}

const Note* noteOfKey(const Column& column, int clef, int key) {
    const Note* found = nullptr;
    column.notes[clef].forEach([&](const Note* n) {
        if (n->pitch == key) found = n;
    });
    return found;
}

// Start of a column in beats from the measure's start.
Rational startInBeats(const Measure& measure, const Column* column) {
    const Rational position = beatPositionOf(measure, column);
    return position == Rational(0) ? Rational(0) : position - Rational(1);
}

bool clefSounds(const SongSettings& settings, int clef) {
    return (clef == kTreble ? settings.trebleChannel : settings.bassChannel) != 0;
}

}  // namespace

bool tiedIntoCurrentColumn(const Measure& measure, const Measure* previous, int clef, int key) {
    const std::vector<const Column*> columns = columnsOf(measure);
    const int current = currentIndex(measure, columns);
    if (current < 0) return false;
    // One column back: in this measure, or the last column of the previous one.
    std::vector<const Column*> earlier;
    int from;
    if (current > 0) {
        earlier = columns;
        from = current - 1;
    } else {
        if (previous == nullptr) return false;
        earlier = columnsOf(*previous);
        from = static_cast<int>(earlier.size()) - 1;
    }
    for (int i = from; i >= 0; --i) {
        if (const Note* note = noteOfKey(*earlier[i], clef, key)) return note->tie();
    }
    return false;
}

void pressCurrentKeys(PianoModel& model, const Measure& measure, const Measure* previous,
                      const SongSettings& settings) {
    releaseAllKeys(model);
    const std::vector<const Column*> columns = columnsOf(measure);
    const int current = currentIndex(measure, columns);
    if (current < 0 || columns[current]->isEmpty()) return;
    const Rational now = startInBeats(measure, columns[current]);
    const Rational beat(measure.timeDenominator);
    int tripletLeft[kClefCount] = {0, 0};
    for (int i = 0; i <= current; ++i) {
        const Column& column = *columns[i];
        const Rational start = startInBeats(measure, &column);
        for (int clef = 0; clef < kClefCount; ++clef) {
            // A triplet group is the first marked column and the two after it that have
            // entries in the clef.
            if (!column.hasNotes(clef)) continue;
            if (tripletLeft[clef] == 0 && column.triplet(clef)) tripletLeft[clef] = 3;
            const bool inTriplet = tripletLeft[clef] > 0;
            if (inTriplet) --tripletLeft[clef];
            if (!clefSounds(settings, clef)) continue;
            const int shortest = column.shortestDuration(clef);
            column.notes[clef].forEach([&](const Note* note) {
                if (note->isRest()) return;
                Rational length = durationLength(note->duration) * beat;
                if (inTriplet && note->duration == shortest) length = length * Rational(2, 3);
                if (!(start + length > now)) return;
                int held = 1;
                if (i == current)
                    held = tiedIntoCurrentColumn(measure, previous, clef, note->pitch) ? 1 : 0;
                setKeyState(model, note->pitch, 1, clef, 0, held);
            });
        }
    }
}

void showCurrentKeys() {
    Song* song = theSong;
    if (song == nullptr || song->currentMeasure() == nullptr || pianoFiles.models[0] == nullptr)
        return;
    Measure& measure = *song->currentMeasure();
    const int32_t index = song->measureIndex(&measure);
    const Measure* previous = index > 0 ? song->measures.itemAt(index - 1) : nullptr;
    song->measures.itemAt(index);  // the current measure stays current
    PianoModel& model = keyboard3D ? pianoFiles.viewModel() : pianoFiles.fullModel();
    pressCurrentKeys(model, measure, previous, song->settings);

    // Drawn on page 1 and copied, so that no partial picture is seen.
    platform::setActivePage(1);
    platform::setViewport(0, 0, screen.maxX, screen.maxY, true);
    if (keyboard3D)
        pianoFiles.viewPicture.show();
    else
        pianoFiles.flatPicture.show();
    // In the flat form the 3D style re-renders every key between the outermost pressed keys
    // and their white neighbours, which gives the same picture as redrawing groups of keys.
    if (drawPressedIn3D)
        drawKeysAroundPressed(model, -1, -1);
    else
        drawPressedFlat(model);
    platform::setActivePage(0);
    copyPageRect(0, keyboard3D ? layout::kKeyboardTop3D : layout::kKeyboardTop, screen.maxX + 1,
                 layout::kKeyboardBottom, PageCopy::ToPage0, true);
}
