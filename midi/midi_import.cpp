/*
 * Brings a MIDI file into the song in steps that build on each other: scanMidiFile fills a
 * MidiScan, defaultImportSettings proposes tracks and a range from it, startImportedSong resets
 * the song and gives it the first signatures, and importTracks reads and notates the clefs. The
 * scan passes through all of them: its attributes tell the track reader where the measures fall,
 * and its summary arrays, indexed by track - 1, tell which tracks have notes.
 */
#include "midi/midi_import.h"

#include <algorithm>
#include <cstring>

#include "core/far_list.h"
#include "core/hooks.h"
#include "midi/notation.h"

namespace {

template <class T>
T* farArray(std::size_t count) {
    // At least one element is asked for, so that null means lack of memory and not a count of 0.
    return static_cast<T*>(platform::farMalloc(sizeof(T) * std::max<std::size_t>(count, 1)));
}

void showStatus(const char* text) {
    if (midiHooks.statusNotice != nullptr) midiHooks.statusNotice(text);
}

// Reads one track and notates it into the clef. kImportOk, or why it failed.
uint16_t importClef(Song& song, MidiInput& in, MidiScan& scan, int clef, int track,
                    const ImportSettings& settings, bool interruptible) {
    showStatus("Reading MIDI file track...");
    EventList events;
    uint16_t result = readMidiTrack(in, events, track, settings.fromMeasure, settings.toMeasure,
                                    &scan.attributes, true, true, TrackFilter{});
    // An allocation may have failed without showing in the result, so the flag is asked as well.
    if (result == kImportOk && farAllocFailed) result = kImportNoMemory;
    if (result == kImportOk) {
        song.measures.toFirst();
        // A nonzero return stands for lack of memory or for an interruption; the flag tells them
        // apart.
        if (notateEvents(song, events, clef, settings.noteOnGrid, settings.durationGrid,
                         interruptible) != 0)
            result = farAllocFailed ? kImportNoMemory : kImportAborted;
    }
    freeEvents(events);
    if (result == kImportNoMemory) callReleaseMemory();
    return result;
}

}  // namespace

MidiScan::~MidiScan() {
    freeAttributes(attributes);
    platform::farFree(summary.noteChannel);
    platform::farFree(summary.trackVolume);
    platform::farFree(summary.trackProgram);
    platform::farFree(summary.trackName);
}

uint16_t scanMidiFile(MidiInput& in, MidiScan& scan) {
    uint16_t result = readMidiHeader(in, scan.header);
    if (result == kImportOk) result = checkMidiHeader(scan.header);
    if (result != kImportOk) return result;
    std::size_t tracks = scan.header.trackCount;
    scan.summary.noteChannel = farArray<uint16_t>(tracks);
    scan.summary.trackVolume = farArray<uint16_t>(tracks);
    scan.summary.trackProgram = farArray<uint16_t>(tracks);
    scan.summary.trackName = static_cast<char(*)[kTrackNameLength]>(
        platform::farMalloc(kTrackNameLength * std::max<std::size_t>(tracks, 1)));
    // Arrays already allocated stay in the scan when another one fails, and its destructor frees
    // them.
    if (!checkFar(scan.summary.noteChannel) || !checkFar(scan.summary.trackVolume) ||
        !checkFar(scan.summary.trackProgram) || !checkFar(scan.summary.trackName))
        return kImportNoMemory;
    // This rewinds and reads the header a second time; the arrays fit because the same track count
    // is found again.
    result = scanMidiTracks(in, scan.attributes, scan.measureCount, scan.summary);
    if (result == kImportOk && farAllocFailed) result = kImportNoMemory;
    return result;
}

ImportSettings defaultImportSettings(const MidiScan& scan) {
    ImportSettings settings;
    int found = 0;
    // With notes in tracks 2 and 4 the treble gets 2 and the bass 4. If a single track has notes
    // the bass points at track 1, which importTracks passes over when it is without notes.
    for (int track = 1; track <= scan.trackCount() && found < 2; ++track) {
        if (!scan.hasNotes(track)) continue;
        (found == 0 ? settings.trebleTrack : settings.bassTrack) = static_cast<int16_t>(track);
        ++found;
    }
    if (found == 1) settings.bassTrack = 1;
    settings.toMeasure = static_cast<int16_t>(std::clamp<int32_t>(scan.measureCount, 1, 999));
    return settings;
}

void startImportedSong(Song& song, MidiScan& scan) {
    // Comes first, so that the values below land in the new song and its first measure.
    song.newSong();
    Measure* first = song.currentMeasure();
    if (findFirstAttributes(scan.attributes, MeasureAttributes::kTempo))
        song.settings.tempo =
            static_cast<int16_t>(std::clamp<int>(scan.attributes.cursorItem()->tempo, 1, 999));
    if (findFirstAttributes(scan.attributes, MeasureAttributes::kKey)) {
        int code = keyCodeOfSharps(scan.attributes.cursorItem()->key);
        // A negative code leaves the new song's key as it is.
        if (code >= 0) first->key = song.currentKey = static_cast<int16_t>(code);
    }
    if (findFirstAttributes(scan.attributes, MeasureAttributes::kTimeSignature)) {
        const MeasureAttributes* entry = scan.attributes.cursorItem();
        if (entry->numerator <= 99 && entry->denominatorPower <= 4) {
            first->timeNumerator = song.currentTimeNumerator = entry->numerator;
            // The file gives the denominator as a power of two: 3 stands for 8.
            first->timeDenominator = song.currentTimeDenominator =
                static_cast<int16_t>(1 << entry->denominatorPower);
        }
    }
    first->dirty = 1;
}

uint16_t importTracks(Song& song, MidiInput& in, MidiScan& scan, const ImportSettings& settings,
                      bool interruptible) {
    uint16_t result = kImportOk;
    for (int clef : {kTreble, kBass}) {
        if (settings.clefChoice != 2 && settings.clefChoice != clef) continue;
        int track = clef == kTreble ? settings.trebleTrack : settings.bassTrack;
        // The range is checked before hasNotes, which indexes an array by track - 1. A clef
        // without a usable track is passed over and the import still succeeds.
        if (track < 1 || track > scan.trackCount() || !scan.hasNotes(track)) continue;
        result = importClef(song, in, scan, clef, track, settings, interruptible);
        if (result != kImportOk) break;
        int16_t channel = static_cast<int16_t>(scan.summary.noteChannel[track - 1]);
        int16_t volume = static_cast<int16_t>(scan.summary.trackVolume[track - 1]);
        int16_t program = static_cast<int16_t>(scan.summary.trackProgram[track - 1]);
        SongSettings& s = song.settings;
        (clef == kTreble ? s.trebleChannel : s.bassChannel) = channel;
        // 0 means the scan found no volume or program in this track, so the song keeps its own.
        if (volume != 0) (clef == kTreble ? s.trebleVolume : s.bassVolume) = volume;
        if (program != 0) (clef == kTreble ? s.trebleInstrument : s.bassInstrument) = program;
    }
    if (result != kImportOk) {
        if (result != kImportAborted) programHooks.showMessage(importResultMessage(result));
        // This also throws away a clef that was notated before the other one failed.
        song.newSong();
        return result;
    }
    song.relayoutAll();
    song.measures.toFirst();
    song.setModified(1);
    return kImportOk;
}
