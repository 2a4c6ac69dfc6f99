/*
 * Keeps two fixed sprite sets in static arrays, fills them from their files and hands out
 * references into them. Loading reads the records in file order into consecutive slots, then sets
 * each slot's drawing offsets from its 1-based record number. Some notation records also get a
 * second, separately owned copy with its own vertical offset for use on a line. Because the
 * lookups return the slots themselves, a later load or free changes what a held reference shows.
 */
#include "ui/sprite_sets.h"

#include <string>

#include "core/hooks.h"

namespace {

Sprite notationSet[kNotationRecords];
Sprite notationLineSet[kNotationRecords];  // on-line copies; empty where a record has none
Sprite songControlSet[kSongControlRecords];
// Returned for record numbers out of range; drawSprite ignores it, so a caller can draw the result
// without a check.
const Sprite emptySprite;

// line has a meaning only when hasLine is set; otherwise no second copy is made.
struct Offsets {
    int16_t space;
    int16_t line;
    bool hasLine;
};

// Vertical offsets by notation record (1-based): the space copy, the on-line copy.
Offsets notationOffsets(int record) {
    // The values are added to the drawing row: record 2 drawn at y = 100 starts at row 76 in a
    // space and at row 72 on a line.
    switch (record) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 9:
        case 11:
        case 12:
        case 13:
            return {0, -3, true};
        case 2:
        case 4:
        case 6:
        case 8:
        case 10:
            return {-24, -28, true};
        case 14:
            return {-1, -6, true};
        case 16:
            return {8, 0, false};
        case 17:
            return {9, 0, false};
        case 22:
        case 23:
        case 24:
            return {-8, -11, true};
        default:
            return {0, 0, false};
    }
}

// Record 3 drawn at y = 100 starts at row 88; records not named here start at the given row.
int16_t songControlOffset(int record) {
    if (record == 2) return -8;
    if (record == 3 || record == 65) return -12;
    return 0;
}

// Opens a fixed set's file and checks it; every failure ends the program.
void openSet(platform::DosFile& file, const char* name, const char* missingText) {
    if (!file.open(name, platform::DosFile::Mode::Read)) abortProgram(missingText);
    // Success leaves the file just past the identification line, where readSet expects the first
    // record.
    if (!readSpriteFileId(file)) {
        file.close();
        abortProgram("Invalid sprite file ID.");
    }
}

void readSet(platform::DosFile& file, const char* name, Sprite* slots, int count) {
    for (int i = 0; i < count; ++i) {
        // Only a damaged record is fatal. An end marker or the end of the file leaves the slot as
        // it was, and the loop goes on to the next slot.
        if (readNextSprite(slots[i], file) == SpriteRead::Damaged) {
            file.close();
            const std::string text =
                std::string("Sprite file <") + name + "> is damaged. Program aborted.";
            abortProgram(text.c_str());
        }
    }
}

}  // namespace

const Sprite& notationSprite(int record, bool onLine) {
    if (record < 1 || record > kNotationRecords) return emptySprite;
    // A request for the on-line copy of a record without one falls through to the space copy.
    if (onLine && notationOffsets(record).hasLine) return notationLineSet[record - 1];
    return notationSet[record - 1];
}

bool notationHasLineVariant(int record) {
    return record >= 1 && record <= kNotationRecords && notationOffsets(record).hasLine;
}

const Sprite& songControlSprite(int record) {
    if (record < 1 || record > kSongControlRecords) return emptySprite;
    return songControlSet[record - 1];
}

void loadNotationSprites() {
    platform::DosFile file;
    openSet(file, "notation.spr", "Notation sprite file not found. Program aborted.");
    readSet(file, "notation.spr", notationSet, kNotationRecords);
    file.close();
    for (int record = 1; record <= kNotationRecords; ++record) {
        const Offsets offsets = notationOffsets(record);
        Sprite& sprite = notationSet[record - 1];
        sprite.dx = 0;
        sprite.dy = offsets.space;
        if (offsets.hasLine) {
            // Copied after dx and dy are set, so the second sprite differs only in the dy given
            // next. It owns its own bitmap, which freeSpriteSets has to free as well.
            notationLineSet[record - 1] = sprite;
            notationLineSet[record - 1].dy = offsets.line;
        }
    }
}

void loadSongControlSprites() {
    // One call here fills both sets; the notation set is complete before the second file is
    // opened.
    loadNotationSprites();
    platform::DosFile file;
    openSet(file, "songctrl.spr", "Song sprite file not found. Program aborted.");
    readSet(file, "songctrl.spr", songControlSet, kSongControlRecords);
    file.close();
    for (int record = 1; record <= kSongControlRecords; ++record) {
        songControlSet[record - 1].dx = 0;
        songControlSet[record - 1].dy = songControlOffset(record);
    }
}

void freeSpriteSets() {
    // clear() keeps the offsets, and the load functions set them anew for each record.
    for (auto& sprite : notationSet) sprite.clear();
    for (auto& sprite : notationLineSet) sprite.clear();
    for (auto& sprite : songControlSet) sprite.clear();
}
