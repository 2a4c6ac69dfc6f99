// DOS calls on whole files: delete, rename, existence, and the free space of the drive.
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos.h"
#include "platform/host/dos_internal.h"
#include "platform/machine_settings.h"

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

uint64_t hostFreeSpace(const std::string& hostFolder) {
    struct statvfs info;
    if (statvfs(hostFolder.c_str(), &info) != 0) return 0;
    const uint64_t free = static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
    // The settings may pretend a nearly full disk.
    const std::string cap = machineSettings().diskFreeKb;
    char* end = nullptr;
    const unsigned long long kb = std::strtoull(cap.c_str(), &end, 10);
    if (cap.empty() || *end != '\0' || cap[0] == '-' || kb > UINT64_MAX / 1024) return free;
    return std::min<uint64_t>(free, kb * 1024);
}

uint64_t dosFreeSpace(int drive) {
    if (drive != 0 && drive != 3) return 0;  // 0 = current drive, 3 = C:
    return hostFreeSpace(currentHostFolder());
}

}  // namespace platform
