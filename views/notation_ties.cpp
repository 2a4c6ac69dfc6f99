// Ties between notes of the same pitch: arcs below the heads, in screen coordinates clipped to
// the score area.
#include "platform/surface.h"
#include "views/notation.h"
#include "views/screen_layout.h"

int tieCentreY(const Note& note) {
    return 8 * note.staffLine + (note.onLine() ? 6 : 12);
}

void drawTieArc(int x1, int x2, int y) {
    // Half the width, with an odd width rounding up: 7 gives 4, and so does 8. A zero or negative
    // width ends with r <= 0 and draws nothing.
    const int r = static_cast<int>((x2 - x1) / 2.0 + 0.5);
    if (r <= 0) return;
    const int vertical = r > 7 ? 8 : r;
    const platform::Viewport saved = platform::getViewport();
    // Inside this viewport coordinates count from its corner, hence the subtractions in the
    // ellipse call.
    platform::setViewport(layout::kScoreLeft, layout::kScoreTop, layout::kScoreDrawRight,
                          layout::kScoreBottom, true);
    platform::setColour(notationColours.ink);
    platform::ellipse(x1 + r - layout::kScoreLeft, y - layout::kScoreTop, 180, 360, r, vertical);
    platform::setViewport(saved.x1, saved.y1, saved.x2, saved.y2, saved.clip);
}

void drawMeasureTies(const Measure& measure, int clef) {
    FarListNode* node = measure.columns.first;
    for (int32_t i = 0; i + 1 < measure.columns.count; ++i, node = node->next) {
        const Column* column = static_cast<const Column*>(node->item);
        column->notes[clef].forEach([&](const Note* note) {
            if (note->isRest() || !note->tie()) return;
            FarListNode* later = node->next;
            for (int32_t j = i + 1; j < measure.columns.count; ++j, later = later->next) {
                const Column* target = static_cast<const Column*>(later->item);
                // The nearest later column with this pitch in the same clef ends the tie. The
                // return leaves just the lambda, so the column's other notes are still handled;
                // without a match in this measure no arc is drawn.
                if (target->hasPitch(clef, note->pitch)) {
                    // Columns at xPos 10 and 14 give 193 and 216, hence r = 12 with the height
                    // capped at 8.
                    drawTieArc(8 * column->xPos + 113, 8 * target->xPos + 104, tieCentreY(*note));
                    return;
                }
            }
        });
    }
}
