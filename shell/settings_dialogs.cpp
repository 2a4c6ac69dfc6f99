/*
 * Runs the song settings, global settings, statistics and memory dialogs. The loops here wait for
 * an event and offer it to one control after another with dispatch, where nonzero means taken and
 * ends the turn. The two settings dialogs write accepted fields into the live settings at once;
 * the function that opened the dialog keeps a copy from before and puts it back on Cancel. The
 * statistics go through a work file: one line per measure is written, read back into a list, and
 * the file is deleted before the list is shown.
 */
#include "shell/settings_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/hooks.h"
#include "edit/score_element_dialogs.h"
#include "help/text_viewer.h"
#include "piano3d/keyboard_colours.h"
#include "platform/dos.h"
#include "platform/far_heap.h"
#include "platform/surface.h"
#include "shell/modes.h"
#include "shell/program_state.h"
#include "shell/whole_song_command.h"
#include "song/codes.h"
#include "song/song.h"
#include "song/timeline.h"
#include "sound/sound_driver.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/dialog_scope.h"
#include "ui/entry_field.h"
#include "ui/graphics.h"
#include "ui/input.h"
#include "ui/list_box.h"
#include "views/keyboard_view.h"
#include "views/score_view.h"
#include "views/top_line.h"

namespace {

// Entries 0 to 7 are the major keys with that many sharps, entries 8 to 15 those with 0 to 7
// flats: key 10 is Bb, with two flats. Each name is padded to two characters because
// statisticsLine copies exactly two.
const char* const kKeyNames[kKeyCount] = {"C ", "G ", "D ", "A ", "E ", "B ", "F#", "C#",
                                          "C ", "F ", "Bb", "Eb", "Ab", "Db", "Gb", "Cb"};
const char* const kTextModes[3] = {"none", "chord label", "song lyrics"};

// A number field in the dialogs' look: black digits on white.
SpinField numberField(int x1, int y1, int x2, const char* label, int key, int underline, int value,
                      int maxLength, int low, int high) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", value);
    return SpinField({.bounds = {x1, y1, x2, y1 + 20},
                      .label = label,
                      .key = key,
                      .underline = underline,
                      .value = text,
                      .maxLength = maxLength,
                      .valueBackground = colour::kWhite,
                      .valueColour = colour::kBlack},
                     low, high);
}

int16_t numberOf(const SpinField& field) {
    return static_cast<int16_t>(field.number());
}

// ---- Song Settings ----

void send(int16_t status, int16_t data1, int16_t data2) {
    // A driver may leave sendMidi null; the message is then dropped and the dialogs work without
    // sound.
    if (soundDriver.sendMidi != nullptr) soundDriver.sendMidi(status, data1, data2);
}

// Channels count from 1 and 0 means none, so nothing is sent for it. The status byte counts from
// 0: channel 3 sends 0xB2, and controller 7 is the channel volume.
void sendVolume(int channel, int volume) {
    if (channel != 0)
        send(static_cast<int16_t>(0xB0 + channel - 1), 7, static_cast<int16_t>(volume));
}

// Instruments count from 1 here but from 0 in MIDI: instrument 1 on channel 16 is sent as 0xCF
// with data 0. A program change has one data byte, so the last argument is just 0.
void sendProgram(int channel, int instrument) {
    if (channel != 0)
        send(static_cast<int16_t>(0xC0 + channel - 1), static_cast<int16_t>(instrument - 1), 0);
}

// What one clef's edit changed, sounded on its channel.
void soundClefChange(int oldChannel, int channel, int oldVolume, int volume, int oldInstrument,
                     int instrument) {
    // The new channel may hold other values, so it gets volume and instrument even if neither was
    // edited; on the same channel only what changed is sent.
    if (channel != oldChannel) {
        sendVolume(channel, volume);
        sendProgram(channel, instrument);
        return;
    }
    if (volume != oldVolume) sendVolume(channel, volume);
    if (instrument != oldInstrument) sendProgram(channel, instrument);
}

// Edits the song's settings in place through a reference: each number field that takes an event
// stores and sounds its change at once. The text mode is the exception; it stays in textMode_
// until the caller asks for it after OK.
class SongSettingsDialog {
  public:
    static constexpr int kLeft = 120, kTop = 75, kRight = kLeft + 440, kBottom = kTop + 205;

    explicit SongSettingsDialog(SongSettings& settings, int textMode)
        : settings_(settings),
          tempo_(numberField(140, 100, 280, "Tempo      ", 'T', 0, settings.tempo, 3, 1, 999)),
          trebleChannel_(
              numberField(140, 130, 262, "Treble chan", 'R', 1, settings.trebleChannel, 2, 0, 16)),
          trebleVolume_(numberField(280, 130, 358, "vol", 0, -1, settings.trebleVolume, 3, 0, 127)),
          trebleInstrument_(
              numberField(382, 130, 464, "instr", 0, -1, settings.trebleInstrument, 3, 1, 128)),
          bassChannel_(
              numberField(140, 170, 262, "Bass   chan", 'B', 0, settings.bassChannel, 2, 0, 16)),
          bassVolume_(numberField(280, 170, 358, "vol", 0, -1, settings.bassVolume, 3, 0, 127)),
          bassInstrument_(
              numberField(382, 170, 464, "instr", 0, -1, settings.bassInstrument, 3, 1, 128)),
          textMode_({.bounds = {140, 212, 356, 232},
                     .label = "Text mode  ",
                     .key = 'E',
                     .underline = 1,
                     .maxLength = 11,
                     .valueBackground = colour::kWhite,
                     .valueColour = colour::kBlack},
                    kTextModes, 3, textMode) {
        // '?' ends the editing of an instrument field with result 2, on which run opens the list.
        trebleInstrument_.exitKey2 = bassInstrument_.exitKey2 = '?';
        // The range of the number being edited shows left of the buttons.
        for (SpinField* field : {&tempo_, &trebleChannel_, &trebleVolume_, &trebleInstrument_,
                                 &bassChannel_, &bassVolume_, &bassInstrument_})
            field->setHint(140, 262, "", colour::kBlack, colour::kLightGrey);
    }

    // 0 OK, 1 Cancel; the settings hold what the dialog ends with.
    int run();
    int textMode() const { return textMode_.choice; }

  private:
    void draw();
    // Takes the fields into the settings and sounds what changed.
    void takeFields();
    // "General MIDI Instruments": the chosen line is the field's instrument.
    void chooseInstrument(SpinField& field);

    SongSettings& settings_;
    SpinField tempo_, trebleChannel_, trebleVolume_, trebleInstrument_;
    SpinField bassChannel_, bassVolume_, bassInstrument_;
    ChoiceField textMode_;
};

void SongSettingsDialog::draw() {
    dialogFrame(kLeft, kTop, kRight, kBottom, "Song Settings", true, true, true);
    for (SpinField* field : {&tempo_, &trebleChannel_, &trebleVolume_, &trebleInstrument_,
                             &bassChannel_, &bassVolume_, &bassInstrument_})
        field->draw();
    textMode_.draw();
    for (const SpinField* field : {&trebleInstrument_, &bassInstrument_})
        drawText(280, field->y2 + 5, "Enter '?' for list of instruments", colour::kBlack,
                 colour::kLightGrey, false);
    drawText(textMode_.x1, textMode_.y2 + 5, "Press <Spacebar> to select", colour::kBlack,
             colour::kLightGrey, false);
}

void SongSettingsDialog::takeFields() {
    // Starting from a copy keeps any member that has no field in this dialog.
    SongSettings now = settings_;
    now.tempo = numberOf(tempo_);
    now.trebleChannel = numberOf(trebleChannel_);
    now.trebleVolume = numberOf(trebleVolume_);
    now.trebleInstrument = numberOf(trebleInstrument_);
    now.bassChannel = numberOf(bassChannel_);
    now.bassVolume = numberOf(bassVolume_);
    now.bassInstrument = numberOf(bassInstrument_);
    const SongSettings& was = settings_;
    soundClefChange(was.trebleChannel, now.trebleChannel, was.trebleVolume, now.trebleVolume,
                    was.trebleInstrument, now.trebleInstrument);
    soundClefChange(was.bassChannel, now.bassChannel, was.bassVolume, now.bassVolume,
                    was.bassInstrument, now.bassInstrument);
    // Stored only after sounding, because was refers to settings_: stored earlier, old and new
    // would be equal and no change would be sent.
    settings_ = now;
}

void SongSettingsDialog::chooseInstrument(SpinField& field) {
    TextViewerSpec list = kChoiceViewer;
    list.x = 303;
    list.y = 125;
    list.title = "General MIDI Instruments";
    char text[kViewerLineLength + 1] = "";
    int16_t line = numberOf(field);
    // A nonzero result or a line outside 1 to 128 leaves the number alone. The field is redrawn
    // either way.
    if (viewTextFile(list, kInstrumentFile, text, sizeof text, line) == 0 && line >= 1 &&
        line <= 128)
        field.setNumber(line);
    field.draw();
}

int SongSettingsDialog::run() {
    DialogScope scope({.x1 = kLeft, .y1 = kTop, .x2 = kRight, .y2 = kBottom, .helpContext = 14});
    draw();
    for (;;) {
        waitEvent();
        // A left click on an instrument's value opens the list instead of the editor.
        SpinField* clicked = nullptr;
        if (!isKeyEvent() && mouseEvent == kMouseLeftPress) {
            for (SpinField* field : {&trebleInstrument_, &bassInstrument_})
                if (field->inEditArea(mouseX, mouseY) != 0) clicked = field;
        }
        if (clicked != nullptr) {
            chooseInstrument(*clicked);
            takeFields();
            continue;
        }
        bool handled = false;
        for (SpinField* field : {&tempo_, &trebleChannel_, &trebleVolume_, &trebleInstrument_,
                                 &bassChannel_, &bassVolume_, &bassInstrument_}) {
            // A taken event ends the search, and break leaves only this inner loop; handled then
            // sends the outer loop to the next event.
            if (dispatch(*field) == 0) continue;
            // The list must run before takeFields so that the chosen instrument is stored and
            // sounded in the same turn.
            if (field->lastResult == 2) chooseInstrument(*field);
            takeFields();
            handled = true;
            break;
        }
        if (handled || dispatch(textMode_) != 0) continue;
        if (dispatch(okButton) != 0) return 0;
        if (dispatch(cancelButton) != 0) return 1;
        if (dispatch(helpButton) != 0) scope.showHelp();
    }
}

// ---- Global Settings ----

// The "3D draw" box: a small white square crossed when on, and its label.
class CheckBox : public Button {
  public:
    CheckBox(const ButtonSpec& spec, int16_t& value) : Button(spec), value_(value) {}
    void draw() override {
        platform::setFillStyle(platform::SOLID_FILL, faceColour);
        platform::bar(x1, y1, x2, y2);
        // The square is as wide as the box is high. With bounds 205, 194, 300, 206 the side is 12,
        // the X starts at 208, 197 and the label at 225, 197.
        const int box = y2 - y1;
        Panel square(x1, y1, x1 + box, y2, "", colour::kWhite, colour::kWhite, 1);
        square.pressed = 1;
        square.draw();
        if (value_ != 0)
            drawText(x1 + box / 2 - 3, y1 + box / 2 - 3, "X", colour::kBlack, colour::kWhite,
                     false);
        const int ink = pressed != 0 ? pressedText : textColour;
        const int textLeft = x1 + box + 8, textTop = y1 + box / 2 - 3;
        drawText(textLeft, textTop, text.text(), ink, faceColour, false);
        if (underline >= 0 && keyEnabled == 1) {
            platform::setColour(ink);
            platform::line(textLeft + 8 * underline, textTop + 8, textLeft + 8 * underline + 7,
                           textTop + 8);
        }
    }
    int handleMouse() override {
        if (!clicked()) return 0;
        flip();
        return 1;
    }
    int handleKey() override {
        if (!hotKeyPressed()) return 0;
        flip();
        return 1;
    }

  private:
    void flip() {
        // Any nonzero value counts as on and becomes 0, so the variable ends up as 0 or 1.
        value_ = value_ != 0 ? 0 : 1;
        draw();
    }
    int16_t& value_;
};

// The number fields start from globalConfig and are copied back by run; the check box changes
// drawPressedIn3D itself on each flip. Nothing is undone here, so the caller must restore both on
// Cancel.
class GlobalSettingsDialog {
  public:
    static constexpr int kLeft = 190, kTop = 80, kRight = kLeft + 260, kBottom = kTop + 190;

    GlobalSettingsDialog()
        : noteLength_(numberField(205, 107, 405, "Chord note length", 'N', 6,
                                  globalConfig.chordNoteLength, 3, 1, 480)),
          arpeggio_(numberField(205, 135, 405, "Chord arpeggio   ", 'A', 6,
                                globalConfig.chordArpeggio, 3, 0, 480)),
          autoDelay_(numberField(205, 163, 413, "Tutor Auto delay ", 'T', 0,
                                 globalConfig.tutorAutoDelay, 4, 0, 9999)),
          draw3D_(
              {.bounds = {205, 194, 300, 206}, .caption = "3D draw", .key = '3', .underline = 0},
              drawPressedIn3D) {
        for (SpinField* field : {&noteLength_, &arpeggio_, &autoDelay_})
            field->setHint(205, 222, "", colour::kBlack, colour::kLightGrey);
    }

    int run();

  private:
    SpinField noteLength_, arpeggio_, autoDelay_;
    CheckBox draw3D_;
};

int GlobalSettingsDialog::run() {
    DialogScope scope({.x1 = kLeft, .y1 = kTop, .x2 = kRight, .y2 = kBottom, .helpContext = 15});
    dialogFrame(kLeft, kTop, kRight, kBottom, "Global Settings", true, true, true);
    noteLength_.draw();
    arpeggio_.draw();
    autoDelay_.draw();
    draw3D_.draw();
    for (;;) {
        waitEvent();
        // The || stops at the first field that takes the event, so no later one sees it. Which one
        // changed is not recorded, so all three numbers are stored.
        if (dispatch(noteLength_) != 0 || dispatch(arpeggio_) != 0 || dispatch(autoDelay_) != 0) {
            globalConfig.chordNoteLength = numberOf(noteLength_);
            globalConfig.chordArpeggio = numberOf(arpeggio_);
            globalConfig.tutorAutoDelay = numberOf(autoDelay_);
            continue;
        }
        if (dispatch(draw3D_) != 0) continue;
        if (dispatch(okButton) != 0) return 0;
        if (dispatch(cancelButton) != 0) return 1;
        if (dispatch(helpButton) != 0) scope.showHelp();
    }
}

// ---- Song Statistics ----

void formatLength(char* at, const Rational& length) {
    // Both forms are padded to six characters: 4 is printed without decimals behind five spaces,
    // 7/2 as 3.500 behind one.
    char text[32];
    if (length.den == 1)
        std::snprintf(text, sizeof text, "%6.0f", static_cast<double>(length.num));
    else
        std::snprintf(text, sizeof text, "%6.3f",
                      static_cast<double>(length.num) / static_cast<double>(length.den));
    // The text goes in without its terminator, because more columns follow; longer text is cut at
    // six characters, so 100.125 gives 100.12.
    std::memcpy(at, text, std::min<std::size_t>(std::strlen(text), 6));
}

// Writes the work file; false (the file gone) when it could not be written.
bool writeStatistics(int32_t& scoreSum, int32_t& scoreCount) {
    platform::DosFile file;
    if (!file.open(kStatisticsFile, platform::DosFile::Mode::Write)) return false;
    int number = 0;
    scoreSum = scoreCount = 0;
    theSong->measures.forEach([&](Measure* measure) {
        char line[40];
        statisticsLine(*measure, ++number, line);
        // The line's 36 columns and its newline are written; the terminator at index 37 is not.
        file.write(line, 37);
        // A score of -1 means none, so such a measure does not pull the average down.
        if (measure->score != -1) {
            scoreSum += measure->score;
            ++scoreCount;
        }
    });
    const bool written = !file.error();
    // close stands first so that it runs even after a failed write, and the file is closed before
    // it is deleted.
    if (!file.close() || !written) {
        platform::dosDelete(kStatisticsFile);
        return false;
    }
    return true;
}

// The list takes its help function as a plain pointer without arguments, so statisticsHelp finds
// the open dialog here. It is set only while runStatistics is showing the list, since scope dies
// on return.
DialogScope* openStatistics = nullptr;

void statisticsHelp() {
    if (openStatistics != nullptr) openStatistics->showHelp();
}

// The statistics list: heading, the list of measures and the average; the measure chosen
// (from 0), or -1 when left.
int32_t runStatistics(TextLines& lines, int32_t current, int32_t scoreSum, int32_t scoreCount) {
    constexpr int kLeft = 127, kTop = 25, kRight = kLeft + 375, kBottom = kTop + 290;
    DialogScope scope({.x1 = kLeft, .y1 = kTop, .x2 = kRight, .y2 = kBottom, .helpContext = 13});
    openStatistics = &scope;
    dialogFrame(kLeft, kTop, kRight, kBottom, "Song Statistics", true, true, true);
    ListBox list({.bounds = {142, 64, 470, 239},
                  .rows = 15,
                  .background = colour::kBlack,
                  .text = colour::kWhite},
                 lines);
    char heading[40];
    std::memset(heading, ' ', 36);
    heading[36] = '\0';
    // The columns must match those statisticsLine writes: key at 5, time at 9, the clefs at 15 and
    // 23, the score at 31.
    const struct {
        int column;
        const char* text;
    } parts[] = {{0, "Meas"},    {5, "Key"},     {9, "Time"},
                 {15, "  Treb"}, {23, "  Bass"}, {31, "Score"}};
    for (const auto& part : parts)
        std::memcpy(heading + part.column, part.text, std::strlen(part.text));
    drawText(list.box.x1 + 20, list.box.y1 - 12, heading, colour::kBlack, colour::kLightGrey,
             false);
    list.reset();
    list.draw(true);
    char average[8] = "";
    // With no scored measure the field stays empty, which also avoids dividing by zero. Adding 0.5
    // before the cut rounds to the nearest: 251 over 3 is 83.67 and shows 84 %.
    if (scoreCount > 0)
        std::snprintf(average, sizeof average, "%3d %%",
                      static_cast<int>(static_cast<double>(scoreSum) / scoreCount + 0.5));
    TextField performance({.bounds = {142, 250, 364, 270},
                           .label = "Song performance: ",
                           .value = average,
                           .maxLength = 5,
                           .valueBackground = colour::kWhite,
                           .valueColour = colour::kBlack});
    performance.draw();
    list.select(current);
    const ListRun how{
        .ok = &okButton, .cancel = &cancelButton, .help = &helpButton, .showHelp = statisticsHelp};
    const ListOutcome outcome = list.run(how);
    openStatistics = nullptr;
    return outcome == ListOutcome::Chosen ? list.selection() : -1;
}

// ---- Available Memory ----

void memoryField(int y, const char* label, std::size_t bytes) {
    char text[24];
    std::snprintf(text, sizeof text, "%-8lu", static_cast<unsigned long>(bytes));
    TextField field({.bounds = {220, y, 420, y + 20},
                     .label = label,
                     .value = text,
                     .maxLength = 10,
                     .valueBackground = colour::kWhite,
                     .valueColour = colour::kBlack});
    field.draw();
}

}  // namespace

// Builds one fixed-width row: spaces first, then each part copied over them without its
// terminator, so the columns stay aligned. The buffer must hold at least 38 characters: 36
// columns, the newline and the terminator.
void statisticsLine(const Measure& measure, int number, char* line) {
    std::memset(line, ' ', 36);
    line[36] = '\n';
    line[37] = '\0';
    char text[40];
    std::snprintf(text, sizeof text, "%-3d", number);
    std::memcpy(line, text, std::min<std::size_t>(std::strlen(text), 3));
    // A key outside the table shows as C instead of reading past its end.
    const int key = measure.key >= 0 && measure.key < kKeyCount ? measure.key : 0;
    std::memcpy(line + 5, kKeyNames[key], 2);
    std::snprintf(text, sizeof text, "%2d/%-2d", measure.timeNumerator, measure.timeDenominator);
    std::memcpy(line + 9, text, std::min<std::size_t>(std::strlen(text), 5));
    const Rational numerator(measure.timeNumerator);
    const int columns[kClefCount] = {15, 23};
    for (int clef = 0; clef < kClefCount; ++clef) {
        const Rational length = clefLength(measure, clef);
        formatLength(line + columns[clef], length);
        // The star marks a clef whose length differs from the time numerator: in 3/4 a length of
        // 5/2 prints 2.500 and a star in the column after it, 21 for the first clef or 29 for the
        // second.
        if (!(length == numerator)) line[columns[clef] + 6] = '*';
    }
    if (measure.score != -1) {
        std::snprintf(text, sizeof text, "%3d %%", measure.score);
        std::memcpy(line + 31, text, std::min<std::size_t>(std::strlen(text), 5));
    }
}

int songSettingsDialog() {
    SongSettings& settings = theSong->settings;
    // The dialog edits the song's settings directly, so this copy is both the way back on Cancel
    // and the measure of what changed.
    const SongSettings start = settings;
    const int startTextMode = theSong->textMode;
    SongSettingsDialog dialog(settings, startTextMode);
    const int result = dialog.run();
    if (result != 0) settings = start;
    const int textMode = result == 0 ? dialog.textMode() : startTextMode;
    // Trying out values may have left the device with other ones. settings is final by now,
    // restored on Cancel, so sending everything makes the sound agree with it again; channel 0 is
    // skipped by the senders.
    sendProgram(settings.trebleChannel, settings.trebleInstrument);
    sendProgram(settings.bassChannel, settings.bassInstrument);
    sendVolume(settings.trebleChannel, settings.trebleVolume);
    sendVolume(settings.bassChannel, settings.bassVolume);
    // OK without a difference leaves the song's modified mark as it was.
    if (result == 0 && (!(settings == start) || textMode != startTextMode)) {
        theSong->setModified(1);
        setTextMode(textMode);
        drawTopLine();
    }
    return result;
}

int globalSettingsDialog() {
    const GlobalConfig start = globalConfig;
    // globalConfig holds only a pointer to this switch, so copying the structure does not save its
    // value.
    const int16_t start3D = drawPressedIn3D;
    GlobalSettingsDialog dialog;
    const int result = dialog.run();
    if (result != 0) {
        globalConfig = start;
        drawPressedIn3D = start3D;
    }
    // After Cancel the switch equals start3D again, so the keys are redrawn only for a change that
    // was accepted.
    if (currentMode == kModeTutor && drawPressedIn3D != start3D) showCurrentKeys();
    return result;
}

void songStatisticsDialog() {
    int32_t scoreSum = 0, scoreCount = 0;
    if (!writeStatistics(scoreSum, scoreCount)) {
        programHooks.showMessage("Cannot create statistics file.");
        return;
    }
    TextLines lines;
    const ReadLinesResult read = readTextLines(kStatisticsFile, 999, lines);
    platform::dosDelete(kStatisticsFile);
    if (read != ReadLinesResult::Read) {
        lines.clear();
        if (read == ReadLinesResult::NoMemory) {
            programHooks.releaseMemory();
            programHooks.showMessage(kNotEnoughMemory);
        } else {
            programHooks.showMessage("Cannot create statistics file.");
        }
        return;
    }
    const int32_t current = theSong->measureIndex(theSong->currentMeasure());
    const int32_t chosen = runStatistics(lines, current < 0 ? 0 : current, scoreSum, scoreCount);
    // Row and measure index both count from 0; -1 for a list that was left changes nothing.
    if (chosen >= 0 && chosen < theSong->measureCount()) gotoMeasure(chosen);
}

void availableMemoryDialog() {
    constexpr int kLeft = 205, kTop = 80, kRight = kLeft + 230, kBottom = kTop + 190;
    DialogScope scope({.x1 = kLeft, .y1 = kTop, .x2 = kRight, .y2 = kBottom});
    dialogFrame(kLeft, kTop, kRight, kBottom, "Available Memory", true, true, false);
    memoryField(108, "Near heap  ", platform::nearCoreLeft());
    memoryField(140, "Far  heap  ", platform::farCoreLeft());
    memoryField(172, "Song size  ", static_cast<std::size_t>(theSong->memorySize()));
    memoryField(204, "Buffer size", static_cast<std::size_t>(theSong->bufferMemorySize()));
    for (;;) {
        waitEvent();
        // Both buttons just close: nothing was edited, so there is nothing to undo.
        if (dispatch(okButton) != 0 || dispatch(cancelButton) != 0) return;
    }
}

namespace shellActions {

void songStatistics() {
    // The named object lives until the function returns and so encloses the whole dialog; an
    // unnamed temporary would be gone before it opened.
    WholeSongCommand wholeSong;
    songStatisticsDialog();
}

void songSettings() {
    WholeSongCommand wholeSong;
    songSettingsDialog();
}

void globalSettings() {
    WholeSongCommand wholeSong;
    globalSettingsDialog();
}

void availableMemory() {
    WholeSongCommand wholeSong;
    availableMemoryDialog();
}

}  // namespace shellActions
