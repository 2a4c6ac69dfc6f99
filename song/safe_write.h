// Writing a file without ever destroying the one it replaces: the data goes to a temporary
// file beside the target, which takes the target's place (and its permissions) only once
// everything was written. A target the user may not write is refused; a symbolic link is
// written through and stays a link. A failure leaves any earlier file untouched.
#pragma once

#include "platform/dos.h"

class SafeWrite {
  public:
    SafeWrite() = default;
    SafeWrite(const SafeWrite&) = delete;
    SafeWrite& operator=(const SafeWrite&) = delete;
    ~SafeWrite() { abandon(); }

    // False when the target may not be written or the temporary file cannot be created.
    bool open(const char* target) { return file_.open(target, platform::DosFile::Mode::Replace); }
    platform::DosFile& file() { return file_; }
    // Closes and checks the file, then puts it in place of the target. False (temporary file
    // gone, target untouched) when writing or replacing failed.
    bool commit(bool writeFailed);
    void abandon() { file_.discard(); }

  private:
    platform::DosFile file_;
};
