// Commands that work on the whole song (the file commands, playing) close the note-entry
// window first, keeping its column, and open it again when they end, so that they see the song
// whole and nothing below the shell needs to know about the window. Each such command starts
// with one guard on its stack:
//
//   void openFileCommand() {
//       WholeSongCommand wholeSong;
//       ...
//   }  // the window is open again here if it was before
//
// Guards nest: only the outermost closes and reopens.
#pragma once

// What the note-entry window gives the guard; empty entries (the window does not exist yet)
// leave the guard with nothing to do.
struct EntryWindowHooks {
    // Closes the window with its column committed into the song; false when it was not open.
    bool (*closeWithCommit)() = nullptr;
    // Opens it again at the current column.
    void (*reopen)() = nullptr;
};
extern EntryWindowHooks entryWindowHooks;

class WholeSongCommand {
  public:
    WholeSongCommand();
    ~WholeSongCommand();
    WholeSongCommand(const WholeSongCommand&) = delete;
    WholeSongCommand& operator=(const WholeSongCommand&) = delete;

  private:
    bool outermost_;
    bool reopen_ = false;
};
