#include <vector>

#include "song/codes.h"
#include "song/column.h"
#include "song/measure.h"
#include "song/song.h"
#include "song/song_settings.h"
#include "views/keyboard_test_fixture.h"

namespace keyboard_view_test {

using KeyboardView = KeyboardFolder;

std::vector<int> band(int top, int bottom) {
    std::vector<int> pixels;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < platform::kScreenWidth; ++x)
            pixels.push_back(platform::pagePixel(0, x, y));
    return pixels;
}

TEST_F(KeyboardView, MarksAreDrawnOnceAndPutBack) {
    startKeyboard();
    const std::vector<int> before = band(277, 335);
    const KeyPosition c4 = pianoFiles.flatMarks.entry[60];
    markKey(60, 0, 3, true);
    EXPECT_EQ(keyMarkState[60], 1);
    EXPECT_EQ(platform::pagePixel(0, c4.x - 3, c4.y - 4), 2);  // treble outline
    int fill = 0, digit = 0;  // the finger digit is written over the fill
    for (int y = c4.y - 3; y <= c4.y + 3; ++y) {
        for (int x = c4.x - 2; x <= c4.x + 4; ++x) {
            fill += platform::pagePixel(0, x, y) == 10;
            digit += platform::pagePixel(0, x, y) == 0;
        }
    }
    EXPECT_GT(fill, 10);
    EXPECT_GT(digit, 5);
    markKey(60, 0, 3, true);  // a second time changes nothing
    markKey(62, 1, 0, true);
    EXPECT_EQ(platform::pagePixel(0, pianoFiles.flatMarks.entry[62].x + 4,
                                  pianoFiles.flatMarks.entry[62].y + 2),
              11);  // bass fill
    markKey(60, 0, 3, false);
    markKey(62, 1, 0, false);
    markKey(64, 0, 0, false);  // never marked
    EXPECT_EQ(band(277, 335), before);
    // Rests and notes without a key get nothing.
    for (int note : {kRestPitch, 20, 109}) {
        markKey(note, 0, 0, true);
        if (note < kTableNotes) {
            EXPECT_EQ(keyMarkState[note], 0) << note;
        }
    }
    EXPECT_EQ(band(277, 335), before);
}

TEST_F(KeyboardView, PointerIsPutBackWhereItWasDrawn) {
    startKeyboard();
    const std::vector<int> before = band(277, 335);
    showPointer(61, true);
    EXPECT_NE(band(277, 335), before);
    showPointer(61, false);
    EXPECT_EQ(band(277, 335), before);
    showPointer(10, true);  // no key
    EXPECT_EQ(band(277, 335), before);
    struct Case {
        int natural, alteration, note;
    } cases[] = {{60, 0, 60}, {65, 1, 66}, {71, -1, 70}, {127, 1, 127}, {0, -1, 0}};
    for (const Case& c : cases) EXPECT_EQ(pointerNote(c.natural, c.alteration), c.note);
}

TEST_F(KeyboardView, ZoomAndViewButtons) {
    startKeyboard();
    int panels = 0;
    static int* counter;
    counter = &panels;
    keyboardViewHooks.redrawLeftPanel = [] { ++*counter; };
    // Flat form: the view buttons do nothing.
    nextView();
    EXPECT_EQ(pianoFiles.currentView, 1);
    toggleKeyboard3D();
    EXPECT_EQ(keyboard3D, 1);
    EXPECT_TRUE(pianoFiles.viewPictureLoaded);
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(platform::pagePixel(0, 0, 238), 8);  // the 3D picture's top line
    previousView();
    previousView();  // stays at 0
    EXPECT_EQ(pianoFiles.currentView, 0);
    for (int i = 0; i < 5; ++i) nextView();
    EXPECT_EQ(pianoFiles.currentView, 3);
    toggleKeyboard3D();
    EXPECT_EQ(keyboard3D, 0);
    EXPECT_FALSE(pianoFiles.viewPictureLoaded);
    keyboardViewHooks = KeyboardViewHooks{};
}

TEST_F(KeyboardView, ZoomWithoutMemoryStaysFlat) {
    startKeyboard();
    const std::size_t budget = platform::farHeapBudget();
    platform::setFarHeapBudget(budget - platform::farCoreLeft() + 1000);
    toggleKeyboard3D();
    platform::setFarHeapBudget(budget);
    EXPECT_EQ(keyboard3D, 0);
    EXPECT_EQ(lastMessage(), "Not enough memory for selected operation. Hit <Enter>.");
}

TEST_F(KeyboardView, AMissingViewMarkTableEndsTheProgramOnlyWhenChosen) {
    startKeyboard();
    platform::dosDelete("pianoV2.mrk");
    toggleKeyboard3D();
    previousView();  // view 0 is fine
    nextView();
    EXPECT_EQ(abortMessage([] { nextView(); }), "Error opening file pianoVx.mrk. Program aborted.");
}

// A measure in 4/4 built column by column.
struct Entry {
    int clef, pitch, duration;
    bool tie = false;
};
struct MeasureBuilder {
    Measure measure;
    void add(std::initializer_list<Entry> entries, bool triplet = false) {
        Column column;
        column.measure = &measure;
        for (const Entry& e : entries) {
            if (e.pitch == kRestPitch)
                column.addRest(e.clef, e.duration);
            else
                column.addNote(e.clef, e.pitch, e.duration, 0);
            if (e.tie) column.selectedNote(e.clef)->setTie(true);
            if (triplet) column.setTriplet(e.clef, true);
        }
        measure.columns.toLast();
        measure.insertColumn(column);
    }
    void current(int index) { measure.columns.itemAt(index); }
};

struct Pressed {
    int note, held, clef;
};

std::vector<Pressed> pressedKeys(const PianoModel& model) {
    std::vector<Pressed> keys;
    for (int i = 0; i < model.keyCount; ++i)
        if (model.keys[i].pressed)
            keys.push_back({model.keys[i].note, model.keys[i].held, model.keys[i].clef});
    return keys;
}

bool operator==(const Pressed& a, const Pressed& b) {
    return a.note == b.note && a.held == b.held && a.clef == b.clef;
}

void PrintTo(const Pressed& p, std::ostream* os) {
    *os << "{" << p.note << " held " << p.held << " clef " << p.clef << "}";
}

TEST(CurrentKeys, SoundingNotesOfTheCurrentColumn) {
    PianoModel model(21, 108);
    SongSettings settings;
    const int eighth = 3, quarter = 5, half = 7;
    {
        // Half notes beside a quarter still sound in the next column: held; new notes struck.
        MeasureBuilder m;
        m.add({{kTreble, 60, half}, {kTreble, 64, quarter}, {kBass, 48, half}});
        m.add({{kTreble, 67, quarter}});
        m.add({{kTreble, 72, quarter}, {kBass, 50, quarter}});
        m.current(1);
        pressCurrentKeys(model, m.measure, nullptr, settings);
        EXPECT_EQ(pressedKeys(model), (std::vector<Pressed>{{48, 1, 1}, {60, 1, 0}, {67, 0, 0}}));
        // Two beats on, the half notes have ended exactly.
        m.current(2);
        pressCurrentKeys(model, m.measure, nullptr, settings);
        EXPECT_EQ(pressedKeys(model), (std::vector<Pressed>{{50, 0, 1}, {72, 0, 0}}));
        // A silent clef presses nothing.
        settings.trebleChannel = 0;
        m.current(1);
        pressCurrentKeys(model, m.measure, nullptr, settings);
        EXPECT_EQ(pressedKeys(model), (std::vector<Pressed>{{48, 1, 1}}));
        settings.trebleChannel = 1;
    }
    {
        // A column of rests shows what still sounds as held; an empty column shows nothing.
        MeasureBuilder m;
        m.add({{kTreble, 60, half}, {kTreble, 64, quarter}});
        m.add({{kTreble, kRestPitch, quarter}});
        m.add({});
        m.current(1);
        pressCurrentKeys(model, m.measure, nullptr, settings);
        EXPECT_EQ(pressedKeys(model), (std::vector<Pressed>{{60, 1, 0}}));
        m.current(2);
        pressCurrentKeys(model, m.measure, nullptr, settings);
        EXPECT_TRUE(pressedKeys(model).empty());
    }
    {
        // A tied note continued in the current column is held, not struck.
        MeasureBuilder m;
        m.add({{kTreble, 60, quarter, true}});
        m.add({{kTreble, 60, quarter}, {kTreble, 64, quarter}});
        m.current(1);
        pressCurrentKeys(model, m.measure, nullptr, settings);
        EXPECT_EQ(pressedKeys(model), (std::vector<Pressed>{{60, 1, 0}, {64, 0, 0}}));
        // Into the next measure's first column, from the previous measure's last one.
        MeasureBuilder next;
        next.add({{kTreble, 60, quarter}});
        next.current(0);
        pressCurrentKeys(model, next.measure, &m.measure, settings);
        EXPECT_EQ(pressedKeys(model), (std::vector<Pressed>{{60, 0, 0}}));
        m.measure.columns.lastItem()->notes[kTreble].forEach([](Note* n) { n->setTie(true); });
        pressCurrentKeys(model, next.measure, &m.measure, settings);
        EXPECT_EQ(pressedKeys(model), (std::vector<Pressed>{{60, 1, 0}}));
    }
    {
        // Triplet eighths last a third of a beat: the first has ended when the second starts.
        MeasureBuilder m;
        m.add({{kTreble, 60, eighth}}, true);
        m.add({{kTreble, 62, eighth}}, true);
        m.add({{kTreble, 64, eighth}}, true);
        m.current(1);
        pressCurrentKeys(model, m.measure, nullptr, settings);
        EXPECT_EQ(pressedKeys(model), (std::vector<Pressed>{{62, 0, 0}}));
    }
}

// The current column of the song's current measure shown on the band, in both forms and both
// drawing styles: struck keys take the clef colour, held keys grey.
TEST_F(KeyboardView, ShowCurrentKeysDrawsTheSoundingKeys) {
    startKeyboard();
    createSong();
    theSong->clearSong();
    Measure& measure = *theSong->currentMeasure();
    measure.deleteAllColumns();
    {
        Column first;
        first.measure = &measure;
        first.addNote(kTreble, 72, 7, 0);  // C5 half: still sounds at the second column
        first.addNote(kTreble, 76, 5, 0);  // E5 quarter: ended
        first.addRest(kBass, 5);
        measure.insertColumn(first);
        Column second;
        second.measure = &measure;
        second.addNote(kBass, 48, 5, 0);
        measure.insertColumn(second);  // current
    }
    for (int form = 0; form < 2; ++form) {
        if (form == 1) toggleKeyboard3D();
        const KeyPositionTable& marks = currentMarkTable();
        for (int style = 0; style < 2; ++style) {
            drawPressedIn3D = static_cast<int16_t>(style);
            showCurrentKeys();
            for (auto [note, colour] : {std::pair{72, 7}, {48, 11}, {76, 15}}) {
                const KeyPosition p = marks.entry[note];
                if (p.x < 0) continue;  // not on this view
                EXPECT_EQ(platform::pagePixel(0, p.x + 1, p.y), colour)
                    << "note " << note << " form " << form << " style " << style;
            }
        }
    }
    // In Tutor mode a view change shows the keys again on the new view.
    keyboardViewHooks.tutorMode = [] { return true; };
    previousView();
    const KeyPosition c3 = pianoFiles.viewMarks.entry[48];
    ASSERT_NE(c3.x, -1);
    EXPECT_EQ(platform::pagePixel(0, c3.x + 1, c3.y), 11);
    keyboardViewHooks = KeyboardViewHooks{};
    destroySong();
}

}  // namespace keyboard_view_test
