// Replacing a file safely: the temporary file beside the file a write reaches, the check that
// the old file may be written, and the old file's permissions and owner carried over.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/dos.h"
#include "platform/host/dos_internal.h"

namespace platform {
namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a chain

// The replacement gets the old file's owner and group where the process may set them
// (normally only root may give a file away; a group of one's own is always allowed), then
// its permission bits (after the owner, which would clear set-id bits).
void takeOver(int descriptor, const struct stat& old) {
    if (fchown(descriptor, old.st_uid, old.st_gid) != 0)
        (void)!fchown(descriptor, static_cast<uid_t>(-1), old.st_gid);
    (void)!fchmod(descriptor, old.st_mode & 07777);
}

}  // namespace

bool hostFileReadOnly(const std::string& host, const struct stat& info) {
    if (access(host.c_str(), W_OK) != 0) return true;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string hostFolderOf(const std::string& hostPath) {
    const std::size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return hostPath.substr(0, slash);
}

bool writeTarget(const std::string& hostPath, std::string& target) {
    target = hostPath;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        struct stat info;
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        char link[PATH_MAX];
        const ssize_t length = readlink(target.c_str(), link, sizeof link - 1);
        if (length < 0) {
            failFromErrno(errno, false);
            return false;
        }
        link[length] = '\0';
        target = link[0] == '/' ? std::string(link) : hostFolderOf(target) + "/" + link;
    }
    setDosError(kDosPathNotFound);  // a loop
    return false;
}

bool DosFile::openReplacement(const std::string& host) {
    std::string target;
    if (!writeTarget(host, target)) return false;
    struct stat old;
    const bool replacing = stat(target.c_str(), &old) == 0;
    if (replacing && (S_ISDIR(old.st_mode) || hostFileReadOnly(target, old))) {
        setDosError(kDosAccessDenied);
        return false;
    }
    const std::string folder = hostFolderOf(target);
    for (int n = 0; n < 100; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "/KORVAS%02d.TMP", n);
        const std::string temporary = folder + name;
        // A new file is made as any other (the umask decides); a replacement starts private
        // and takes the old file's permissions before anything is written into it.
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                      replacing ? 0600 : 0666);
        if (descriptor < 0) {
            if (errno == EEXIST) continue;
            failFromErrno(errno, true);
            return false;
        }
        if (replacing) takeOver(descriptor, old);
        FILE* file = fdopen(descriptor, "wb");
        if (file == nullptr) {
            ::close(descriptor);
            unlink(temporary.c_str());
            failFromErrno(errno, true);
            return false;
        }
        stream_ = file;
        temporary_ = temporary;
        target_ = target;
        return true;
    }
    setDosError(kDosAccessDenied);
    return false;
}

uint64_t dosFreeSpaceAt(const char* dosPath) {
    std::string host, target;
    if (!resolveDosPath(dosPath, Resolve::Create, host) || !writeTarget(host, target)) return 0;
    return hostFreeSpace(hostFolderOf(target));
}

}  // namespace platform
