// DOS services over the host file system, seen as a DOS emulator shows it: drive C: is a host
// folder (the root by default, KORVA_DRIVE_C to change it), names appear in upper case, long or
// case-mixed host names appear as unique 8.3 aliases (MOONLI~1.MID) that map back to the host
// name, backslashes separate folders. Also the environment, date and time, and child programs.
//
// Failing calls that DOS would report through the critical-error interrupt (a read-only
// folder, a device error) call the installed critical-error handler first, then fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Critical-error codes as DOS passes them (0 write protect ... 15 invalid disk change).
void setCriticalErrorHandler(void (*handler)(int errorCode));

// DOS error of the last failing call (2 file not found, 3 path not found, 5 access denied...).
int dosLastError();

// A file opened through DOS, with buffered byte access.
//
// Replace writes a whole new file without ever destroying the one it replaces: the data goes
// to a temporary file beside the file a write reaches (through a symbolic link, the end of its
// chain, and the link stays), which takes that file's place only when close() succeeds; it
// takes the old file's permission bits, and its owner and group where the process may set
// them. A file the process may not write (no write permission for it, or for root no write
// bit at all) is refused with access denied, as DOS refuses a read-only file. discard() or the
// destructor throws an unfinished replacement away and leaves any earlier file untouched.
class DosFile {
  public:
    enum class Mode { Read, Write, ReadWrite, Append, Replace };  // Write creates or truncates

    DosFile() = default;
    ~DosFile();
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;

    bool open(const char* dosPath, Mode mode);
    bool close();    // false when flushing (or putting a replacement in place) failed
    void discard();  // closes; a replacement is thrown away
    bool isOpen() const;

    std::size_t read(void* buffer, std::size_t bytes);
    std::size_t write(const void* buffer, std::size_t bytes);
    int getByte();  // -1 at end of file
    // Reads up to size-1 bytes through the next '\n' (kept) and NUL-terminates; false at end.
    bool readLine(char* buffer, std::size_t size);
    bool writeText(const char* text);
    bool seek(long offset, int whence);  // whence 0 start, 1 current, 2 end
    long tell();
    long size();
    bool eof() const;
    bool error() const;

  private:
    bool openReplacement(const std::string& host);

    void* stream_ = nullptr;
    bool eof_ = false;
    bool error_ = false;
    std::string temporary_;  // Replace: the host file being written ...
    std::string target_;     // ... and the one it is to replace
};

bool dosDelete(const char* dosPath);
// As DOS: fails when the new name exists.
bool dosRename(const char* fromDosPath, const char* toDosPath);
bool dosFileExists(const char* dosPath);
// Host path of a DOS path (for tools and messages); empty when the drive is unknown.
std::string dosHostPath(const char* dosPath);
// The DOS path ("C:\\SONGS\\MOONLI~1.MID") of an existing host entry, given as an absolute
// path without links, "." or ".." (for tools); empty when it is outside drive C: or missing.
std::string dosPathOfHost(const std::string& hostPath);

// Find first / find next. Attribute bits: 0x01 read-only, 0x02 hidden, 0x04 system,
// 0x08 volume, 0x10 directory, 0x20 archive. Directories are returned only when asked for.
struct FindData {
    char name[13];  // 8.3 name (alias) in upper case
    uint8_t attrib;
    uint32_t size;
    uint16_t date;  // DOS packed date
    uint16_t time;  // DOS packed time
    // Search state.
    int handle = -1;
};
bool dosFindFirst(const char* pattern, int attrib, FindData& data);
bool dosFindNext(FindData& data);
void dosFindClose(FindData& data);

int dosGetDrive();  // 0 = A:, 2 = C:
bool dosSetDrive(int drive);
bool dosDriveExists(int drive);
// Current folder of a drive (1 = A:, 0 = current), without drive letter and leading
// backslash, as DOS function 47h gives it; false for an unknown drive.
bool dosGetCurrentDir(int drive, char* buffer, std::size_t size);
bool dosChangeDir(const char* dosPath);
bool dosMakeDir(const char* dosPath);
// Bytes free on a drive numbered as DOS function 36h does (0 current, 3 C:); 0 when unknown.
// Drive C: spans every host file system, so this is the current folder's.
uint64_t dosFreeSpace(int drive);
// Bytes free where a file written to dosPath would go (the file system of its folder, through
// a symbolic link that of the link's target); 0 when the folder cannot be reached.
uint64_t dosFreeSpaceAt(const char* dosPath);

// The DOS environment (host environment plus BLASTER=A220 I7 D1 T3 unless set).
const char* dosGetEnv(const char* name);

struct DosDateTime {
    int year, month, day, hour, minute, second, hundredths;
};
DosDateTime dosNow();
int64_t dosCalendarTime();  // seconds since 1970, as time() gives it

// The console: standard output and standard error (DOS handles 1 and 2), written at once.
void dosWriteConsole(const char* text);
void dosWriteError(const char* text);
// Ends the program with an exit status (function 4Ch). The machine's exit handlers run: they
// complete the WAV recording and the MIDI log.
[[noreturn]] void dosExit(int status);

// Runs a program of the run folder (a DOS name such as KORVADOC.EXE) with one argument and
// waits; returns its exit status or -1 when it could not be started.
int dosSpawn(const char* dosProgram, const char* argument);

}  // namespace platform
