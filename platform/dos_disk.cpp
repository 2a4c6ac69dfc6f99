// DOS calls on whole files: delete, rename, existence, and the free space of the drive.
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/dos.h"
#include "platform/host/dos_internal.h"

namespace platform {

bool dosDelete(const char* dosPath) {
    std::string host;
    if (!resolveDosPath(dosPath, Resolve::Existing, host)) return false;
    struct stat info;
    // Folders are not files, and a read-only file stays, as on DOS.
    if (lstat(host.c_str(), &info) == 0 &&
        (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && hostFileReadOnly(host, info)))) {
        setDosError(kDosAccessDenied);
        return false;
    }
    if (unlink(host.c_str()) != 0) {
        failFromErrno(errno, true);
        return false;
    }
    return true;
}

bool dosRename(const char* fromDosPath, const char* toDosPath) {
    std::string from, to;
    if (!resolveDosPath(fromDosPath, Resolve::Existing, from)) return false;
    if (!resolveDosPath(toDosPath, Resolve::Create, to)) return false;
    struct stat info;
    if (lstat(to.c_str(), &info) == 0) {
        setDosError(kDosAccessDenied);  // DOS never renames over an existing file
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        failFromErrno(errno, true);
        return false;
    }
    return true;
}

bool dosFileExists(const char* dosPath) {
    std::string host;
    if (!resolveDosPath(dosPath, Resolve::Existing, host)) return false;
    struct stat info;
    return stat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

uint64_t dosFreeSpace(int drive) {
    if (drive != 0 && drive != 3) return 0;  // 0 = current drive, 3 = C:
    struct statvfs info;
    if (statvfs(currentHostFolder().c_str(), &info) != 0) return 0;
    return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

}  // namespace platform
