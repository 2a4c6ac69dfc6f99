/*
 * Runs a practice loop that turns MIDI key strokes into progress through the song's columns.
 * sightReadBegin records the start position and the range, sightReadStep polls and passes messages
 * to handleMessage, and sightReadFinish puts the position back. Strokes and releases change the
 * pressed table and the held count; once these match the expected notes, passColumn books the
 * counts and seeks the next column with notes, wrapping to the start of the range after the last.
 * The state lives in one practice record and the global counters, so one practice runs at a time,
 * and the song's own cursor marks the column being played.
 */
#include "shell/sight_read.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "platform/surface.h"
#include "shell/controls.h"
#include "shell/status_line.h"
#include "song/song.h"
#include "sound/play_song.h"
#include "ui/colours.h"
#include "ui/graphics.h"
#include "ui/input.h"
#include "ui/message_box.h"
#include "ui/sprite_sets.h"
#include "views/notation.h"
#include "views/score_view.h"
#include "views/screen_layout.h"

// Nonzero for a key that is held or carried over by a tie. Between messages keysHeld equals the
// number of nonzero entries, so the two must change together.
uint8_t sightReadPressed[128] = {};
SightReadCounters sightReadCounters;

namespace {

constexpr int kMarkColour = colour::kCyan;
constexpr int kPlayedColour = colour::kLightBlue;
constexpr int kValueColour = colour::kLightRed;
constexpr int kPaper = colour::kWhite;
constexpr int kBoxTop = 16;

// The helpers below use song unchecked, so they may run only between a successful sightReadBegin
// and sightReadFinish. rangeFirst and rangeLast are measure indexes, both inclusive.
struct Practice {
    Song* song = nullptr;
    int32_t rangeFirst = 0;
    int32_t rangeLast = 0;
    Measure* startMeasure = nullptr;
    Column* startColumn = nullptr;
    Measure* measure = nullptr;  // the measure of the column being played
    uint8_t expected[128] = {};
    bool scored = false;
};
Practice practice;

// Channel 0 takes a clef out of the practice: its notes are neither expected, marked nor
// recoloured.
int16_t channelOf(int clef) {
    const SongSettings& s = practice.song->settings;
    return clef == kTreble ? s.trebleChannel : s.bassChannel;
}

// The distinct pitches of the column that the sounding clefs hold; their number.
int collectExpected(const Column& column, uint8_t* expected) {
    if (expected != nullptr) std::memset(expected, 0, 128);
    uint8_t seen[128] = {};
    int count = 0;
    for (int clef = 0; clef < kClefCount; ++clef) {
        if (channelOf(clef) == 0) continue;
        column.notes[clef].forEach([&](const Note* note) {
            // One key can only be held once, so a pitch written in both clefs counts once: 60 and
            // 64 over 60 give 2.
            if (note->isRest() || note->pitch > 127 || seen[note->pitch] != 0) return;
            seen[note->pitch] = 1;
            ++count;
        });
    }
    if (expected != nullptr) std::memcpy(expected, seen, 128);
    return count;
}

// Drawing inside the score area; the caller's viewport comes back at the end.
class ScoreArea {
  public:
    ScoreArea() : saved_(platform::getViewport()) {
        platform::setViewport(layout::kScoreLeft, layout::kScoreTop, layout::kScoreRight,
                              layout::kScoreBottom, true);
    }
    ~ScoreArea() { platform::setViewport(saved_.x1, saved_.y1, saved_.x2, saved_.y2, saved_.clip); }
    // A copy would put the saved viewport back a second time.
    ScoreArea(const ScoreArea&) = delete;
    ScoreArea& operator=(const ScoreArea&) = delete;

  private:
    platform::Viewport saved_;
};

// Toggles the tutor marker over every head of the key in the current column; false when the
// column holds no such note in a sounding clef.
bool toggleNoteMarks(int key) {
    const Column* column = practice.song->currentMeasure()->columns.cursorItem();
    if (column == nullptr) return false;
    const Sprite& marker = songControlSprite(SongControlRecord::kTutorMarker);
    bool drawn = false;
    ScoreArea area;
    for (int clef = 0; clef < kClefCount; ++clef) {
        if (channelOf(clef) == 0) continue;
        column->notes[clef].forEach([&](const Note* note) {
            if (note->isRest() || note->pitch != key) return;
            const int y = 8 * note->staffLine - (note->onLine() ? 3 : 0);
            // XOR makes a second call erase the first, so each mark must be removed while the
            // cursor is still on the column where it was drawn.
            drawSprite(marker, 8 * scoreView.cursorColumn - 8, y, kMarkColour, kSpriteXor);
            drawn = true;
        });
    }
    return drawn;
}

// Shows the marker on paper colour while columnWrong is 0, else the count on red. At cursor column
// 10 without errors the frame spans x 75 to 92 and y 13 to 26; a wider number stretches it to the
// right.
void drawWrongKeyBox() {
    ScoreArea area;
    const int x = 8 * scoreView.cursorColumn;
    const int y = kBoxTop;
    const int wrong = sightReadCounters.columnWrong;
    char text[8];
    std::snprintf(text, sizeof text, "%d", wrong);
    const int width = wrong > 0 ? platform::textWidth(text) : 8;
    const int x1 = x - 5, y1 = y - 3, x2 = x + width + 4, y2 = y + 8 + 2;
    platform::setFillStyle(platform::SOLID_FILL, wrong > 0 ? kValueColour : kPaper);
    platform::bar(x1, y1, x2, y2);
    platform::setColour(0);
    platform::rectangle(x1, y1, x2, y2);
    if (wrong > 0) {
        drawText(x, y, text, kPaper, kValueColour, false);
    } else {
        drawSprite(songControlSprite(SongControlRecord::kTutorMarker), x, y, kValueColour,
                   kSpriteSet);
    }
}

// TRIAL, SCORE and TOTAL in a 3 x 5 letter face, 24 x 8 pixels each.
const uint8_t* letterRows(char letter) {
    static const uint8_t kT[5] = {7, 2, 2, 2, 2}, kR[5] = {6, 5, 6, 5, 5}, kI[5] = {7, 2, 2, 2, 7},
                         kA[5] = {2, 5, 7, 5, 5}, kL[5] = {4, 4, 4, 4, 7}, kS[5] = {3, 4, 2, 1, 6},
                         kC[5] = {3, 4, 4, 4, 3}, kO[5] = {2, 5, 5, 5, 2}, kE[5] = {7, 4, 6, 4, 7};
    switch (letter) {
        case 'T':
            return kT;
        case 'R':
            return kR;
        case 'I':
            return kI;
        case 'A':
            return kA;
        case 'L':
            return kL;
        case 'S':
            return kS;
        case 'C':
            return kC;
        case 'O':
            return kO;
        default:
            return kE;
    }
}

void drawLabel(int x, int y, const char* word) {
    platform::setFillStyle(platform::SOLID_FILL, 0);
    platform::bar(x, y, x + 23, y + 7);
    for (int i = 0; word[i] != '\0' && i < 5; ++i) {
        const uint8_t* rows = letterRows(word[i]);
        // Bit 2 is the leftmost pixel: a row value of 6 sets the left and middle ones. Letters are
        // 4 pixels apart, so five of them end at x + 20, inside the 24-pixel bar.
        for (int r = 0; r < 5; ++r)
            for (int b = 0; b < 3; ++b)
                if ((rows[r] >> (2 - b)) & 1) platform::putPixel(x + 2 + 4 * i + b, y + 2 + r, 15);
    }
}

void drawValue(int x, int y, int value, bool percent) {
    char text[16];
    std::snprintf(text, sizeof text, percent ? "%d%%" : "%d", value);
    // Padding to four characters lets a short value cover a longer one drawn before, as "50% "
    // does over "100%".
    char padded[8];
    std::snprintf(padded, sizeof padded, "%-4.4s", text);
    drawText(x, y, padded, kValueColour, kPaper, false);
}

void drawScorePanel() {
    ScoreArea area;
    drawLabel(4, 24, "TRIAL");
    drawLabel(4, 90, "SCORE");
    drawLabel(4, 116, "TOTAL");
    drawValue(4, 34, sightReadCounters.trial + 1, false);
    drawValue(4, 100, sightReadCounters.measureScore, true);
    drawValue(4, 126, sightReadCounters.totalScore, true);
}

// The played column's notes in the colour of notes done.
void drawColumnPlayed(const Column& column) {
    ScoreArea area;
    // The notation colours are shared by all score drawing, so the ink is swapped for these calls
    // and put back.
    const int16_t ink = notationColours.ink;
    notationColours.ink = kPlayedColour;
    for (int clef = 0; clef < kClefCount; ++clef)
        if (channelOf(clef) != 0 && column.hasNotes(clef))
            drawClefColumn(column, clef, scoreView.cursorColumn);
    notationColours.ink = ink;
}

struct Place {
    FarListNode* measure = nullptr;
    FarListNode* column = nullptr;
};

Measure* measureAt(const Place& p) {
    return static_cast<Measure*>(p.measure->item);
}

// From the place on, the first column with expected notes within the range and the song.
bool seekExpected(Place& p) {
    Song& song = *practice.song;
    int32_t index = song.measureIndex(measureAt(p));
    for (;;) {
        Measure* m = measureAt(p);
        // A null column means the measure is used up, and the search goes straight on to the next
        // one.
        if (p.column != nullptr &&
            collectExpected(*static_cast<Column*>(p.column->item), nullptr) > 0)
            return true;
        // The lists are circular: a next that equals first is the end, not another column.
        if (p.column != nullptr && p.column->next != m->columns.first) {
            p.column = p.column->next;
            continue;
        }
        // On failure p is left at the last place looked at, so callers must not go on using it.
        if (index >= practice.rangeLast || p.measure->next == song.measures.first) return false;
        p.measure = p.measure->next;
        ++index;
        p.column = measureAt(p)->columns.first;
    }
}

Place rangeStart() {
    Song& song = *practice.song;
    // This moves the song's cursor, so afterwards currentMeasure no longer tells which measure was
    // being played.
    song.gotoMeasure(practice.rangeFirst);
    Place p{song.measures.cursor, song.currentMeasure()->columns.first};
    return p;
}

// Makes the place current in the song; the view follows (a redraw when the measure changes).
void showPlace(const Place& p, bool redraw) {
    Song& song = *practice.song;
    Measure* m = measureAt(p);
    if (redraw || song.currentMeasure() != m) {
        song.measures.cursor = p.measure;
        m->columns.cursor = p.column;
        gotoMeasure(song.measureIndex(m));
        return;
    }
    toggleCursor();
    // The count bounds the walk to one round of the measure, in case the column is not reached.
    for (int32_t k = 0; k < m->columns.count && m->columns.cursor != p.column; ++k) cursorRight();
    if (m->columns.cursor != p.column) {
        // The walk lost the column: show it afresh.
        m->columns.cursor = p.column;
        gotoMeasure(song.measureIndex(m));
        return;
    }
    toggleCursor();
}

// Reads the cursor column, so showPlace must come first. It zeroes keysHeld without touching
// sightReadPressed, which must already be clear.
void startColumn() {
    const Column* column = practice.song->currentMeasure()->columns.cursorItem();
    sightReadCounters.expected = static_cast<int16_t>(collectExpected(*column, practice.expected));
    sightReadCounters.keysHeld = 0;
    sightReadCounters.columnWrong = 0;
    drawWrongKeyBox();
}

// Books the finished measure into the song and the trial, then clears the measure counts. With 4
// notes right and 1 wrong key the measure gets 80; the total is worked out from the trial's summed
// counts, not as an average of measure scores.
void scoreMeasure(Measure& m) {
    SightReadCounters& n = sightReadCounters;
    n.measureScore = sightReadPercent(n.measureRight, n.measureWrong);
    m.score = n.measureScore;
    practice.scored = true;
    n.trialRight += n.measureRight;
    n.trialWrong += n.measureWrong;
    n.totalScore = sightReadPercent(n.trialRight, n.trialWrong);
    n.measureRight = n.measureWrong = 0;
}

bool columnComplete() {
    const SightReadCounters& n = sightReadCounters;
    // Equal counts alone would accept a wrong key in place of a right one; together with the loop
    // they mean exactly the expected keys are down.
    if (n.keysHeld != n.expected) return false;
    for (int k = 0; k < 128; ++k)
        if (practice.expected[k] != 0 && sightReadPressed[k] == 0) return false;
    return true;
}

// Notes carried over by a tie count as held without a stroke.
void holdTiedNotes() {
    const Column* column = practice.song->currentMeasure()->columns.cursorItem();
    int16_t held = 0;
    for (int clef = 0; clef < kClefCount; ++clef) {
        if (channelOf(clef) == 0) continue;
        column->notes[clef].forEach([&](const Note* note) {
            // The pressed test also keeps a pitch tied in both clefs from being counted, and its
            // marks toggled, twice.
            if (note->isRest() || sightReadPressed[note->pitch] != 0) return;
            if (!tiedFromEarlier(clef, note->pitch, nullptr)) return;
            sightReadPressed[note->pitch] = 1;
            toggleNoteMarks(note->pitch);
            ++held;
        });
    }
    sightReadCounters.keysHeld = held;
}

// Passes the column and moves on; true when the next column is complete already (its notes are
// all carried over by ties) and passes too.
bool passColumn() {
    SightReadCounters& n = sightReadCounters;
    Song& song = *practice.song;
    // The marks come off before the cursor moves and before the table that lists them is cleared.
    for (int k = 0; k < 128; ++k)
        if (sightReadPressed[k] != 0) toggleNoteMarks(k);
    // Keys still down from this column no longer count: they must be struck again, and their late
    // releases are ignored.
    std::memset(sightReadPressed, 0, sizeof sightReadPressed);
    Column* column = song.currentMeasure()->columns.cursorItem();
    drawColumnPlayed(*column);
    drawWrongKeyBox();
    n.measureRight += n.expected;
    n.measureWrong += n.columnWrong;
    n.keysHeld = n.columnWrong = 0;

    Place next{song.measures.cursor, song.currentMeasure()->columns.cursor->next};
    if (next.column == song.currentMeasure()->columns.first) next.column = nullptr;
    bool newTrial = false;
    if (!seekExpected(next)) {
        next = rangeStart();
        // This finds a column, since sightReadBegin has already found one within the same range.
        seekExpected(next);
        newTrial = true;
    }
    // Taken from practice, because rangeStart may have moved the song's cursor already.
    Measure* finished = practice.measure;
    practice.measure = measureAt(next);
    // With a range of one measure the measure never changes, so the new trial must trigger the
    // scoring too.
    if (newTrial || practice.measure != finished) {
        scoreMeasure(*finished);
        if (newTrial) {
            ++n.trial;
            // Cleared after scoreMeasure, so totalScore keeps showing the finished trial until the
            // next measure is scored.
            n.trialRight = n.trialWrong = 0;
        }
        showPlace(next, true);
        drawScorePanel();
    } else {
        showPlace(next, false);
    }
    startColumn();
    // Ending here keeps the caller's loop from running on into another trial on ties alone; tied
    // notes in the first column must be struck.
    if (newTrial) return false;
    holdTiedNotes();
    return columnComplete();
}

void handleMessage(const MidiMessage& message) {
    SightReadCounters& n = sightReadCounters;
    const int key = message.data1 & 0x7F;
    const bool noteOn = message.status >= 0x90 && message.status <= 0x9F && message.data2 > 0;
    // A note-on with velocity 0 is a release by MIDI convention. The channel is ignored, and
    // status bytes from 0xA0 up have no effect.
    const bool release = message.status < 0x90 || (message.status <= 0x9F && message.data2 == 0);
    if (noteOn) {
        keyMarker(static_cast<int16_t>(key), message.data2);
        if (sightReadPressed[key] != 0) return;
        sightReadPressed[key] = 1;
        ++n.keysHeld;
        // A key that marks no note is wrong. Releasing it does not lower columnWrong, and striking
        // it again adds another.
        if (!toggleNoteMarks(key)) {
            if (n.columnWrong < INT16_MAX) ++n.columnWrong;
            drawWrongKeyBox();
        }
    } else if (release) {
        keyMarker(static_cast<int16_t>(key), 0);
        if (sightReadPressed[key] == 0) return;
        sightReadPressed[key] = 0;
        --n.keysHeld;
        toggleNoteMarks(key);
    } else {
        return;
    }
    // Checked after releases as well, since letting go of a wrong key can complete the column.
    if (!columnComplete()) return;
    while (passColumn()) {
    }
}

bool stopAsked() {
    return soundDriver.stopRequested != nullptr && soundDriver.stopRequested() != 0;
}

}  // namespace

// Adding 0.5 before the cut rounds to nearest: 2 right and 1 wrong give 66.67, so 67.
int16_t sightReadPercent(int32_t right, int32_t wrong) {
    if (right <= 0) return 0;
    if (wrong < 0) wrong = 0;
    return static_cast<int16_t>(100.0 * right / (right + wrong) + 0.5);
}

bool sightReadBegin(Song& song) {
    if (soundDriver.pollMidiIn == nullptr) {
        showMessage("MIDI-In not available");
        return false;
    }
    if (song.currentMeasure() == nullptr) return false;
    practice = Practice{};
    practice.song = &song;
    clearKeyMarks();
    std::memset(sightReadPressed, 0, sizeof sightReadPressed);
    sightReadCounters = SightReadCounters{};
    practice.startMeasure = song.currentMeasure();
    practice.startColumn = practice.startMeasure->columns.cursorItem();
    practice.rangeFirst = song.measureIndex(practice.startMeasure);
    // A count of 3 from index 4 gives 4 to 6; a count of 0 or less means one measure. The range
    // may pass the song's end, where seekExpected stops.
    practice.rangeLast = practice.rangeFirst + (tutorMeasureCount > 0 ? tutorMeasureCount : 1) - 1;

    Place p{song.measures.cursor, practice.startMeasure->columns.cursor};
    if (p.column == nullptr) p.column = practice.startMeasure->columns.first;
    if (!seekExpected(p)) {
        song.restorePosition(practice.startMeasure, practice.startColumn);
        // A null song turns a later sightReadFinish into a no-op.
        practice.song = nullptr;
        return false;
    }
    practice.measure = measureAt(p);
    showPlace(p, true);
    drawScorePanel();
    statusNotice("Sight-read with MIDI keyboard:  Press any key or mouse button to stop...");
    if (soundDriver.startMidiIn != nullptr) soundDriver.startMidiIn();
    flushKeys();
    startColumn();
    return true;
}

// Needs a successful sightReadBegin, which checks that pollMidiIn exists. Status 0 means no
// complete message yet.
bool sightReadPoll() {
    MidiMessage message;
    soundDriver.pollMidiIn(message);
    if (message.status == 0) return false;
    handleMessage(message);
    return true;
}

void sightReadFinish() {
    if (practice.song == nullptr) return;
    Song& song = *practice.song;
    flushKeys();
    if (soundDriver.stopMidiIn != nullptr) soundDriver.stopMidiIn();
    drawStatusLine();
    clearKeyMarks();
    song.restorePosition(practice.startMeasure, practice.startColumn);
    gotoMeasure(song.measureIndex(practice.startMeasure));
    // Scores are stored in the measures, so the song counts as changed only once one was written.
    if (practice.scored) song.setModified(1);
    practice.song = nullptr;
}

bool sightReadStep() {
    // A poll parses one byte: the bytes of a whole message are taken before the wait.
    for (int i = 0; i < 3; ++i)
        if (sightReadPoll()) return true;
    // Reached only when the polls yield no message, so waiting input is handled before a stop.
    if (stopAsked()) return false;
    platform::idle();
    return true;
}

void sightRead(Song& song) {
    if (!sightReadBegin(song)) return;
    while (sightReadStep()) {
    }
    sightReadFinish();
}
