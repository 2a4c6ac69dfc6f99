// DOS service internals shared by the file, folder, search and program calls.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// DOS error codes used here.
enum DosError : int {
    kDosFileNotFound = 2,
    kDosPathNotFound = 3,
    kDosTooManyFiles = 4,
    kDosAccessDenied = 5,
    kDosInvalidDrive = 15,
    kDosNoMoreFiles = 18,
    kDosWriteProtect = 19,
    kDosNotReady = 21,
    kDosWriteFault = 29,
    kDosReadFault = 30,
};

// Critical-error codes passed to the handler.
enum CriticalError : int {
    kCriticalWriteProtect = 0,
    kCriticalNotReady = 2,
    kCriticalWriteFault = 10,
    kCriticalReadFault = 11,
};

void setDosError(int error);
// Calls the critical-error handler (when one is installed) with the code, then records the
// DOS error that the failing call returns.
void raiseCriticalError(int criticalCode, int dosError);
// Maps a host errno of a failed call to DOS, raising the critical error a DOS device would
// have raised (write protect, write fault, read fault). writing: the call changes the disk.
void failFromErrno(int hostErrno, bool writing);

enum class Resolve {
    Existing,  // every component must exist
    Create,    // the folder must exist; a new last component gets its upper-case 8.3 name
};

// Turns a DOS path (drive letter optional; '\' or '/' between folders; '.' and '..') into a
// host path under drive C:'s folder. False with dosLastError set when the drive is not C:,
// a folder is missing, '..' would leave the drive's root, or a name is not a valid DOS name.
bool resolveDosPath(const char* dosPath, Resolve mode, std::string& hostPath);

// Like resolveDosPath for a search: the folder must exist; the last component (the pattern)
// is returned as it stands, upper-cased. isRoot tells whether the folder is the drive's root.
bool resolveSearchPath(const char* dosPath, std::string& hostFolder, std::string& pattern,
                       bool& isRoot);

// The entries of a host folder with their DOS names.
struct HostDosName;
std::vector<HostDosName> listFolder(const std::string& hostFolder);

// The host file a write to hostPath reaches: hostPath itself, or the end of a symbolic link's
// chain (which need not exist yet). False with dosLastError set for a chain that loops.
bool writeTarget(const std::string& hostPath, std::string& target);
// The folder part of a host path ("." for a bare name).
std::string hostFolderOf(const std::string& hostPath);
// Bytes free for this process on the file system of a host folder (0 when it cannot be asked),
// at most what the settings' nearly full disk allows.
uint64_t hostFreeSpace(const std::string& hostFolder);
// A file that carries DOS's read-only attribute: one this process may not write, or one with no
// write bit at all (root may write anything, but nobody meant that file to change).
bool hostFileReadOnly(const std::string& host, const struct stat& info);

// The host folder that stands for the DOS current folder (the host's current folder when it
// lies on drive C:, else drive C:'s root).
std::string currentHostFolder();
// Drive C:'s host folder, resolved.
std::string driveRoot();
// True when hostPath (resolved) is drive C:'s root or inside it.
bool insideDrive(const std::string& hostPath);

}  // namespace platform
