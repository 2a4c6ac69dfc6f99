// The documentation command (F1): KORVADOC on the manual "KORVADOC.TXT", run in text mode
// while the song waits on disk in the swap file, then the graphics screen and the song back.
#pragma once

#include <cstdint>

constexpr const char* kDocumentationProgram = "KORVADOC.EXE";
constexpr const char* kDocumentationText = "KORVADOC.TXT";
constexpr const char* kSwapFile = "KORVA$$2.TMP";
// Where the swap file is kept when the song cannot be read back from it: a song file the user
// can open.
constexpr const char* kKeptSwapFile = "HELPSWAP.PNO";

// What the screens and the song give the command; the shell fills it in.
struct DocumentationHooks {
    // Editor mode: the note-entry cursor off and on again (nothing in other modes).
    void (*hideEntryCursor)() = nullptr;
    void (*showEntryCursor)() = nullptr;
    // The song's size as a song file, and writing it in the song file format.
    int32_t (*songFileSize)() = nullptr;
    bool (*writeSong)(const char* path) = nullptr;
    // Notes the current measure and column and frees the song's measures.
    void (*releaseSong)() = nullptr;
    // Reads the song back and makes the noted measure and column current; false when the file
    // could not be read (the song is then empty).
    bool (*readSongBack)(const char* path) = nullptr;
    void (*newSong)() = nullptr;
    // Runs the viewer in text mode and comes back to the graphics screen with the program's
    // palette, the mouse, the keyboard pictures and every panel; the viewer's exit status, or
    // -1 when it could not be started.
    int (*runInTextMode)(const char* program, const char* argument) = nullptr;
    // Tutor mode: the keys of the current position drawn again.
    void (*showCurrentKeys)() = nullptr;
};
extern DocumentationHooks documentationHooks;

void showDocumentation();
