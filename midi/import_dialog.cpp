/*
 * Runs the import dialog: the fields for tracks, measures, clef and grids, and the buttons that
 * play the current choice. The run method prepares the work file, a second handle on the MIDI file
 * and the selection table, then offers each event to the widgets in turn until one of them closes
 * the dialog. Playing collects the field values, has an image of the chosen tracks built and plays
 * it while a hook counts measures in the From Measure field. The settings are remembered however
 * the dialog ends, but the caller's copy changes only on OK.
 */
#include "midi/import_dialog.h"

#include <cstdio>
#include <cstring>

#include "core/far_list.h"
#include "core/hooks.h"
#include "help/text_viewer.h"
#include "midi/audition_image.h"
#include "midi/dialog_state.h"
#include "midi/import_command.h"
#include "midi/quantize.h"
#include "platform/dos.h"
#include "platform/far_heap.h"
#include "platform/surface.h"
#include "sound/sequencer.h"
#include "sound/sound_device.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/entry_field.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace {

constexpr int kLeft = 115, kTop = 45, kRight = kLeft + 455, kBottom = kTop + 225;
constexpr int16_t kHelpContext = 12;
// The track list's window, right of the track fields.
constexpr int kTrackListLeft = 290, kTrackListTop = 65;

const char* const kClefTexts[3] = {"Treble", "Bass", "Both"};

// Label colours of every field and button of the dialog: grey face, black text, white pressed.
SpinField numberField(int x, int y, const char* label, int key, int underline, int value,
                      int maximum) {
    // The field is handed its first value as text.
    char text[8];
    std::snprintf(text, sizeof text, "%d", value);
    return SpinField(x, y, x + 150, y + 20, label, 7, 0, key, underline, 1, 15, text, 3, 15, 0, 1,
                     maximum, 0);
}

ChoiceField choiceField(int x, int y, int width, const char* label, int key, int underline,
                        const char* const* texts, int count, int choice) {
    return ChoiceField(x, y, x + width, y + 20, label, 7, 0, key, underline, 1, 15, 6, 15, 0, texts,
                       count, choice);
}

PushButton button(int x, int y, int width, const char* caption, int key, int underline) {
    return PushButton(x, y, x + width, y + 20, caption, 7, 0, 1, nullptr, key, underline, 1, 7, 15);
}

// The measure counter shown in the From Measure field while a choice plays.
const TextField* counterField = nullptr;
// Kept outside the class because the driver's measure hook is a plain function without arguments.
int counterMeasure = 1;

// The number is padded to three places so that a shorter one wipes out the digits before it.
// counterField must be set.
void showCounter() {
    char text[12];
    std::snprintf(text, sizeof text, "%-3d", counterMeasure);
    drawText(counterField->valueX, counterField->valueY, text, 15, 0, false);
}

// Keeps the counter within three digits: 998, 999, 0, 1.
void countMeasure() {
    counterMeasure = counterMeasure >= 999 ? 0 : counterMeasure + 1;
    showCounter();
}

void reportPlayError(const char* text) {
    programHooks.showMessage(text);
}

// Made for a single run. It keeps the path, the scan and the settings by pointer and reference, so
// they must outlive it. The two grid fields share one table of texts, of which Note On offers the
// first four and Duration the first five.
class ImportDialog {
  public:
    ImportDialog(const char* path, MidiScan& scan, ImportSettings& settings)
        : path_(path),
          scan_(scan),
          settings_(settings),
          treble_(numberField(130, 85, "Treble Track", 'R', 1, settings.trebleTrack,
                              scan.trackCount())),
          bass_(
              numberField(130, 130, "Bass   Track", 'B', 0, settings.bassTrack, scan.trackCount())),
          from_(numberField(130, 175, "From Measure", 'F', 0, settings.fromMeasure, 999)),
          to_(numberField(130, 205, "To   Measure", 'T', 0, settings.toMeasure, 999)),
          clef_(choiceField(130, 237, 110, "Clef", 'C', 0, kClefTexts, 3, settings.clefChoice)),
          noteOn_(choiceField(370, 140, 110, "Note On", 'N', 0, kGridTexts, 4,
                              gridChoice(settings.noteOnGrid, 2))),
          duration_(choiceField(370, 170, 110, "Duration", 'D', 0, kGridTexts, 5,
                                gridChoice(settings.durationGrid, 2))),
          play_(button(370, 85, 70, "Play ", 'P', 0)),
          playAll_(button(450, 85, 90, "Play All ", 'A', 5)),
          new_(button(370, 205, 70, "New...", 'W', 2)) {
        // '?' in a track field asks for the list of tracks.
        treble_.exitKey2 = bass_.exitKey2 = '?';
        // The range of the number being edited shows in the gap between To Measure and Clef.
        for (SpinField* field : {&treble_, &bass_, &from_, &to_})
            field->setHint(130, 228, "", 0, 7);
    }

    int run();

  private:
    void draw();
    // The list of tracks for a clef's field in the text viewer, beside the track fields; the
    // line chosen is the track number.
    void chooseFromList(SpinField& field, const char* title);
    // The work file, the file opened again for listening and the track selection; false
    // (the reason shown) when one of them is missing.
    bool prepare();
    void listen(bool allTracks);
    void takeSettings();

    const char* path_;
    MidiScan& scan_;
    ImportSettings& settings_;
    SpinField treble_, bass_, from_, to_;
    ChoiceField clef_, noteOn_, duration_;
    PushButton play_, playAll_, new_;
    // Separate from the handle the caller scanned with, so listening does not move that one's
    // position.
    platform::DosFile listenFile_;
    // One byte per track, at index track - 1; prepare allocates it and the destructor frees it.
    uint8_t* selected_ = nullptr;

  public:
    ~ImportDialog() { platform::farFree(selected_); }
    ImportDialog(const ImportDialog&) = delete;
    ImportDialog& operator=(const ImportDialog&) = delete;
};

void ImportDialog::draw() {
    // Shows just the name after the last backslash. The fixed words take 18 of the 47 characters,
    // so a name longer than 29 is cut.
    const char* slash = std::strrchr(path_, '\\');
    char title[48];
    std::snprintf(title, sizeof title, "Import MIDI file: %s",
                  slash != nullptr ? slash + 1 : path_);
    dialogFrame(kLeft, kTop, kRight, kBottom, title, true, true, true);
    for (SpinField* field : {&treble_, &bass_}) {
        field->draw();
        drawText(field->x1, field->y2 + 5, "Enter '?' for list of tracks", 0, 7, false);
    }
    from_.draw();
    to_.draw();
    clef_.draw();
    drawText(370, 124, "Quantize:", 0, 7, false);
    noteOn_.draw();
    duration_.draw();
    play_.draw();
    playAll_.draw();
    new_.draw();
}

void ImportDialog::chooseFromList(SpinField& field, const char* title) {
    TextViewerSpec list = kChoiceViewer;
    list.x = kTrackListLeft;
    list.y = kTrackListTop;
    // The work file has one line per track, so this limit leaves none out.
    list.maxLines = scan_.trackCount();
    list.title = title;
    char text[kViewerLineLength + 1] = "";
    // The viewer opens with the field's present track selected.
    int16_t line = static_cast<int16_t>(field.number());
    // The line number is the track number. When the viewer is cancelled the field keeps its value,
    // and it is drawn again either way.
    if (viewTextFile(list, kTrackListFile, text, sizeof text, line) == 0) field.setNumber(line);
    field.draw();
}

// Writes into the settings passed to the constructor, which importDialog makes a working copy. It
// runs before each playback as well as on leaving.
void ImportDialog::takeSettings() {
    settings_.trebleTrack = static_cast<int16_t>(treble_.number());
    settings_.bassTrack = static_cast<int16_t>(bass_.number());
    settings_.fromMeasure = static_cast<int16_t>(from_.number());
    settings_.toMeasure = static_cast<int16_t>(to_.number());
    settings_.clefChoice = clef_.choice;
    // The fields hold an index; kGrids turns it into the grid value that the settings store.
    settings_.noteOnGrid = kGrids[noteOn_.choice];
    settings_.durationGrid = kGrids[duration_.choice];
}

// Plays either all tracks with notes or just those the fields choose. The settings are taken
// first, since both the selection and the range come from them.
void ImportDialog::listen(bool allTracks) {
    if (midiHooks.midiInterface == nullptr || !midiHooks.midiInterface()) {
        programHooks.showMessage("A MIDI Interface is required for this function");
        return;
    }
    takeSettings();
    const int tracks = scan_.trackCount();
    for (int track = 1; track <= tracks; ++track) {
        // Clef choice 0 is treble, 1 bass and 2 both, so each track is left out when the other
        // clef alone is chosen. With Both, treble 1 and bass 3 of three tracks with notes,
        // selected_ becomes 1, 0, 1.
        const bool chosen = allTracks ||
                            (track == settings_.trebleTrack && settings_.clefChoice != 1) ||
                            (track == settings_.bassTrack && settings_.clefChoice != 0);
        selected_[track - 1] = chosen && scan_.hasNotes(track) ? 1 : 0;
    }
    if (midiHooks.statusNotice != nullptr) midiHooks.statusNotice("Reading MIDI file tracks...");
    MidiInput input(listenFile_);
    uint16_t result = kImportOk;
    MidiImage image = buildAuditionImage(input, result, tracks, &scan_.attributes, selected_,
                                         scan_.summary, settings_.fromMeasure, settings_.toMeasure);
    // A copy, so the error report and the measure hook set here do not stay in the global driver.
    SoundDriver driver = soundDriver;
    if (driver.reportError == nullptr) driver.reportError = reportPlayError;
    if (image.data == nullptr) {
        if (result == kImportNoMemory) callReleaseMemory();
        // No events in the chosen range is not treated as an error, so no message appears for it.
        if (result != kImportAborted) driver.reportError(importResultMessage(result));
    } else {
        PushButton& pressed = allTracks ? playAll_ : play_;
        pressed.pressed = 1;
        pressed.draw();
        // The field and the starting number must be in place before playing, because the hook
        // draws with them. With From Measure 4 the counter shows 4, and the first call of the hook
        // makes it 5.
        counterField = &from_;
        counterMeasure = settings_.fromMeasure;
        showCounter();
        driver.measureHook = countMeasure;
        setPlayingImage(image.data, image.size);
        playMidiImage(driver, image.data, image.size, &scan_.attributes,
                      static_cast<uint16_t>(settings_.fromMeasure));
        // The registration is cleared before the image is freed, so that it never refers to
        // released memory.
        setPlayingImage(nullptr, 0);
        freeMidiImage(image);
        counterField = nullptr;
        pressed.pressed = 0;
        pressed.draw();
        // Puts the field's own number back where the counter was drawn.
        from_.draw();
    }
    if (midiHooks.restoreStatusLine != nullptr) midiHooks.restoreStatusLine();
}

// May stop after some of its steps are done. The caller deletes the work file, and the members
// release the rest with the dialog.
bool ImportDialog::prepare() {
    if (!writeTrackList(kTrackListFile, scan_)) {
        programHooks.showMessage("Cannot create work file.");
        return false;
    }
    if (!listenFile_.open(path_, platform::DosFile::Mode::Read)) {
        programHooks.showMessage("Cannot open MIDI file.");
        return false;
    }
    selected_ = static_cast<uint8_t*>(platform::farMalloc(scan_.trackCount()));
    if (!checkFar(selected_)) {
        callReleaseMemory();
        programHooks.showMessage(kNotEnoughMemory);
        return false;
    }
    return true;
}

// The work file exists only during this call; both ways out delete it.
int ImportDialog::run() {
    if (!prepare()) {
        platform::dosDelete(kTrackListFile);
        return kImportDialogCancel;
    }
    int result = kImportDialogCancel;
    {
        // The inner block makes the state's destructor put the screen back before the work file is
        // deleted and the result returned.
        DialogState state(kLeft, kTop, kRight, kBottom, kHelpContext);
        draw();
        for (;;) {
            waitEvent();
            // A nonzero dispatch means the widget took the event, so the later ones are not asked.
            if (dispatch(treble_) != 0) {
                // Result 2 means the field was left with its second exit key, which the
                // constructor sets to '?'.
                if (treble_.lastResult == 2) chooseFromList(treble_, "Treble Clef Track");
            } else if (dispatch(bass_) != 0) {
                if (bass_.lastResult == 2) chooseFromList(bass_, "Bass Clef Track");
            } else if (dispatch(from_) != 0 || dispatch(to_) != 0 || dispatch(clef_) != 0 ||
                       dispatch(noteOn_) != 0 || dispatch(duration_) != 0) {
                continue;
            } else if (dispatch(play_) != 0) {
                listen(false);
            } else if (dispatch(playAll_) != 0) {
                listen(true);
            } else if (dispatch(new_) != 0) {
                result = kImportDialogNew;
                break;
            } else if (dispatch(okButton) != 0) {
                // Checked only on OK, and the dialog stays open when it fails. Equal numbers are
                // accepted and choose a single measure.
                if (from_.number() > to_.number()) {
                    programHooks.showMessage(
                        "Measure from-to range in wrong order. Please correct.");
                    continue;
                }
                result = kImportDialogOk;
                break;
            } else if (dispatch(cancelButton) != 0) {
                break;
            } else if (dispatch(helpButton) != 0) {
                state.help();
            }
        }
        // Reached by OK, New and Cancel alike, so the values are remembered even when the dialog
        // is cancelled.
        takeSettings();
    }
    platform::dosDelete(kTrackListFile);
    return result;
}

}  // namespace

int importDialog(const char* path, MidiScan& scan, ImportSettings& settings) {
    // The dialog works on this copy. It is declared before the dialog, which holds a reference to
    // it.
    ImportSettings chosen = settings;
    ImportDialog dialog(path, scan, chosen);
    const int result = dialog.run();
    // When the preparation failed, the fields were never read and the starting settings are what
    // is remembered.
    rememberImportSettings(path, chosen);
    if (result == kImportDialogOk) settings = chosen;
    return result;
}
