// The lyric strip above the score while playing in Player mode.
#include <cstring>
#include <string>

#include "platform/surface.h"
#include "sound/play_song.h"
#include "ui/bevel.h"
#include "ui/graphics.h"

namespace {

constexpr int kTextWidth = 475;  // pixels of the strip's text area
constexpr const char* kPause = "< Pause... >";

// Set by each drawLyricStrip, so that redrawLyricStrip can draw without a parameter; the song must
// outlive that use.
Song* stripSong = nullptr;
bool stripDirty = false;

int textPixels(const char* text) {
    // One character takes an eightieth of the screen width: at 640 pixels the 12 characters of
    // kPause take 96.
    return static_cast<int>(std::strlen(text) * (screen.width / 80) + 0.5f);
}

const Measure* measureAt(const FarListNode* node) {
    return static_cast<const Measure*>(node->item);
}

}  // namespace

bool songHasLyricsAhead(const Song& song) {
    const FarListNode* node = song.measures.cursor;
    if (node == nullptr) return false;
    for (;;) {
        if (measureAt(node)->lyric.length() > 0) return true;
        // The measures form a ring, so the search ends at the node before the first instead of at
        // null.
        if (node == song.measures.first->prev) return false;
        node = node->next;
    }
}

void drawLyricStrip(Song& song, bool firstDraw) {
    stripSong = &song;
    stripDirty = false;
    const FarListNode* node = song.measures.cursor;
    if (node == nullptr) return;
    const char* current = measureAt(node)->lyric.text();
    // An empty lyric in the current measure leaves the old text standing; the dirty flag is
    // already cleared by then.
    if (*current == '\0' && !firstDraw) return;
    platform::Viewport saved = platform::getViewport();
    if (firstDraw) {
        platform::setViewport(0, 0, screen.maxX, screen.maxY, true);
        drawBevel(104, 8, 575, 32, 2, false, 15, 8);
        platform::setFillStyle(platform::SOLID_FILL, 0);
        platform::bar(108, 11, 571, 29);
    }
    platform::setViewport(112, 9, 571, 32, true);
    if (*current == '\0') current = kPause;
    drawText(0, 9, current, 15, 13, false);
    int x = textPixels(current);
    bool pauseShown = false;
    const FarListNode* last = song.measures.first->prev;
    while (x < kTextWidth && node != last) {
        node = node->next;
        const char* lyric = measureAt(node)->lyric.text();
        if (*lyric == '\0') {
            // Later empty measures of a run add nothing; the next lyric resets the flag.
            if (pauseShown) continue;
            lyric = kPause;
            pauseShown = true;
        } else {
            pauseShown = false;
        }
        std::string shown = std::string(" ") + lyric;
        drawText(x, 9, shown.c_str(), 15, 0, false);
        x += textPixels(shown.c_str());
    }
    // Spaces overwrite what a longer earlier text left. The count rounds up: at x = 400, (475 -
    // 400 + 7) / 8 gives 10.
    if (x < kTextWidth) {
        std::string blanks(static_cast<size_t>((kTextWidth - x + 7) / 8), ' ');
        drawText(x, 9, blanks.c_str(), 15, 0, false);
    }
    platform::setViewport(saved.x1, saved.y1, saved.x2, saved.y2, saved.clip);
}

void markLyricStrip() {
    // Only notes the need; the drawing waits for redrawLyricStrip.
    stripDirty = true;
}

void redrawLyricStrip() {
    if (stripDirty && stripSong != nullptr) drawLyricStrip(*stripSong, false);
}
