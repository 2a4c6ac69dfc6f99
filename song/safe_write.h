// Writing a file without ever destroying the one it replaces: the data goes to a temporary
// file in the same folder, which is renamed over the target only once everything was written.
// A failure deletes the temporary file and leaves any earlier file untouched.
#pragma once

#include "platform/dos.h"

class SafeWrite {
  public:
    SafeWrite() = default;
    SafeWrite(const SafeWrite&) = delete;
    SafeWrite& operator=(const SafeWrite&) = delete;
    ~SafeWrite();  // abandons an uncommitted file

    // Creates the temporary file beside target; false when it cannot be created.
    bool open(const char* target);
    platform::DosFile& file() { return file_; }
    // Closes and checks the file, then puts it in place of the target. False (temporary file
    // gone, target untouched) when writing or renaming failed.
    bool commit(bool writeFailed);
    void abandon();

  private:
    platform::DosFile file_;
    char target_[260] = "";
    char temporary_[260] = "";
    bool open_ = false;
};
