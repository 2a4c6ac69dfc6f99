// Drive C: over a host folder: resolving DOS paths to host paths through the 8.3 names.
#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/dos.h"
#include "platform/host/dos_internal.h"
#include "platform/host/dos_names.h"
#include "platform/machine_settings.h"

namespace platform {
namespace {

// A folder of "/" already ends in the separator, as when drive C: is the host's root.
std::string joinHost(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// Uses lstat, so a link whose target is gone still counts as an entry and its name as taken.
bool entryExists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

std::string upperCopy(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string lowerCopy(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The host name in a folder that shows as the given (valid, upper-case) DOS name, or "".
std::string hostNameFor(const std::string& folder, const std::string& dosName) {
    if (dosName.find('~') == std::string::npos) {
        // Without '~' only a name that shows as itself can match, and that is the upper- or
        // the lower-case spelling, the upper one winning when both exist.
        if (entryExists(joinHost(folder, dosName))) return dosName;
        std::string lower = lowerCopy(dosName);
        if (entryExists(joinHost(folder, lower))) return lower;
        return "";
    }
    // A '~' may belong to an alias or to the real name, and only the numbered listing of the whole
    // folder can tell.
    for (const HostDosName& entry : listFolder(folder)) {
        if (entry.dos == dosName) return entry.host;
    }
    return "";
}

// The DOS name of one host entry of a folder.
std::string dosNameFor(const std::string& folder, const std::string& hostName) {
    std::string up = upperCopy(hostName);
    // This shortcut must agree with dosNamesOfFolder: the upper-case spelling owns the plain name,
    // and the lower-case one has it only when no upper-case twin exists. With both present,
    // "readme.txt" goes on to the listing and comes back as an alias.
    if (isValidShortName(up)) {
        if (hostName == up) return up;
        if (hostName == lowerCopy(hostName) && !entryExists(joinHost(folder, up))) return up;
    }
    for (const HostDosName& entry : listFolder(folder)) {
        if (entry.host == hostName) return entry.dos;
    }
    return "";
}

struct SplitPath {
    int drive = -1;  // 0 = A:
    bool absolute = false;
    std::vector<std::string> components;
};

// Only null is refused. Empty components are dropped, so repeated separators count as one:
// "C:\\SONGS\\\\A.PNO" as a C string gives drive 2, absolute, and the two components SONGS and
// A.PNO. "C:A.PNO" has a drive but stays relative. Components are kept as typed.
bool splitDosPath(const char* dosPath, SplitPath& out) {
    if (!dosPath) return false;
    const char* p = dosPath;
    if (std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
        out.drive = std::toupper(static_cast<unsigned char>(p[0])) - 'A';
        p += 2;
    }
    out.absolute = *p == '\\' || *p == '/';
    std::string component;
    for (;; ++p) {
        if (*p == '\\' || *p == '/' || *p == '\0') {
            if (!component.empty()) out.components.push_back(component);
            component.clear();
            if (*p == '\0') break;
        } else {
            component += *p;
        }
    }
    return true;
}

bool checkDrive(int drive) {
    if (drive == -1 || drive == 2) return true;
    // Only drive C: exists; the others answer like an empty floppy drive.
    raiseCriticalError(kCriticalNotReady, kDosNotReady);
    return false;
}

// Host names of the folders from drive C:'s root down to the start folder of a path.
std::vector<std::string> startFolders(const SplitPath& split) {
    std::vector<std::string> folders;
    if (split.absolute) return folders;
    std::string root = driveRoot();
    std::string current = currentHostFolder();
    // currentHostFolder returns a path at or below the root, so cutting off the root's length is
    // valid. With root /home/c and current folder /home/c/songs the rest is "/songs", which gives
    // the one folder "songs".
    std::string rest = current.substr(root.size());
    std::string part;
    // The added "/" closes the last part, which would otherwise be lost.
    for (char c : rest + "/") {
        if (c == '/') {
            if (!part.empty()) folders.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    return folders;
}

// The list holds host names as spelled on the disk, not DOS names.
std::string hostPathOf(const std::vector<std::string>& folders) {
    std::string path = driveRoot();
    for (const std::string& name : folders) path = joinHost(path, name);
    return path;
}

// Follows links, unlike entryExists, so a link to a folder can be walked through.
bool isFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Walks the folders of a path; the last component is left to the caller.
bool walkFolders(const SplitPath& split, std::size_t count, std::vector<std::string>& folders) {
    // Each step looks up the DOS name in the folder reached so far and adds the host's spelling to
    // the list. A failure leaves the list as far as the walk got, so callers must not use it then.
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& component = split.components[i];
        if (component == ".") continue;
        // Drops a name from the list instead of asking the host, so after a link it returns to the
        // folder that holds the link. With an empty list the path is at the root and cannot go
        // higher.
        if (component == "..") {
            if (folders.empty()) {
                setDosError(kDosPathNotFound);
                return false;
            }
            folders.pop_back();
            continue;
        }
        std::string dosName = normaliseDosComponent(component);
        std::string folder = hostPathOf(folders);
        std::string host = isValidShortName(dosName) ? hostNameFor(folder, dosName) : "";
        if (host.empty() || !isFolder(joinHost(folder, host))) {
            setDosError(kDosPathNotFound);
            return false;
        }
        folders.push_back(host);
    }
    return true;
}

// Splits a path and finds the folders it starts from; false (with the DOS error set) for a
// malformed path or a drive other than C:.
bool beginPath(const char* dosPath, SplitPath& split, std::vector<std::string>& folders) {
    if (!splitDosPath(dosPath, split)) {
        setDosError(kDosPathNotFound);
        return false;
    }
    if (!checkDrive(split.drive)) return false;
    folders = startFolders(split);
    return true;
}

}  // namespace

// Reads the setting on each call but resolves it again only when it has changed, so the warning
// about a bad folder is not repeated for the same setting. The lock covers both cached strings,
// which must change together.
std::string driveRoot() {
    static std::mutex lock;
    // Starts unlike any ordinary folder setting, so that the first call resolves the root.
    static std::string cachedSetting = "\x01";
    static std::string cachedRoot;
    std::lock_guard<std::mutex> guard(lock);
    std::string setting = machineSettings().driveC;
    if (setting.empty()) setting = "/";
    if (setting != cachedSetting) {
        char resolved[PATH_MAX];
        struct stat info;
        if (realpath(setting.c_str(), resolved) && stat(resolved, &info) == 0 &&
            S_ISDIR(info.st_mode)) {
            cachedRoot = resolved;
        } else {
            std::fprintf(stderr, "KORVA_DRIVE_C %s is not a folder; drive C: is /.\n",
                         setting.c_str());
            cachedRoot = "/";
        }
        cachedSetting = setting;
    }
    return cachedRoot;
}

// Compares text only, so links and ".." must be resolved beforehand. The character after the root
// must be '/': with root /home/c, the path /home/cat is outside although it begins with the same
// letters.
bool insideDrive(const std::string& hostPath) {
    std::string root = driveRoot();
    if (root == "/") return !hostPath.empty() && hostPath[0] == '/';
    return hostPath == root ||
           (hostPath.size() > root.size() && hostPath.compare(0, root.size(), root) == 0 &&
            hostPath[root.size()] == '/');
}

// The process's own working folder serves as the DOS current folder. When it lies outside the
// drive or cannot be read, the root stands in for it.
std::string currentHostFolder() {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) && insideDrive(buffer)) return buffer;
    return driveRoot();
}

// The aliases given out so far, by host folder: a file keeps its alias for the life of the
// process, whatever else is created or removed beside it meanwhile.
struct GivenAliases {
    // Guards the map and also the numbering that listFolder does from it.
    std::mutex lock;
    std::map<std::string, std::map<std::string, std::string>> byFolder;
};

GivenAliases& givenAliases() {
    static GivenAliases aliases;
    return aliases;
}

// A folder that cannot be opened gives an empty list and sets no DOS error.
std::vector<HostDosName> listFolder(const std::string& hostFolder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(hostFolder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
                continue;
            }
            names.emplace_back(entry->d_name);
        }
        closedir(dir);
    }
    GivenAliases& given = givenAliases();
    // Held from reading the old aliases to storing the new ones; otherwise two threads listing the
    // same folder could number its files differently.
    std::lock_guard<std::mutex> guard(given.lock);
    std::map<std::string, std::string>& kept = given.byFolder[hostFolder];
    std::vector<HostDosName> result = dosNamesOfFolder(std::move(names), kept);
    // Rebuilt from the current listing, so the alias of a removed file is free again. Names that
    // show as themselves are not stored, since the first pass finds them anew.
    kept.clear();
    for (const HostDosName& entry : result)
        if (entry.dos != upperCopy(entry.host)) kept.emplace(entry.host, entry.dos);
    return result;
}

// The folders on the way must exist in both modes; Create lets only the last component be missing.
// With the root at /home/c and a folder "songs" in it, "\songs\new.pno" becomes
// /home/c/songs/NEW.PNO under Create and fails with kDosFileNotFound under Existing. If "new.pno"
// is already there, both modes return that spelling, so no upper-case twin is created. hostPath is
// set only on success.
bool resolveDosPath(const char* dosPath, Resolve mode, std::string& hostPath) {
    SplitPath split;
    std::vector<std::string> folders;
    if (!beginPath(dosPath, split, folders)) return false;
    // "C:\" names the root, while "C:" and an empty path name the current folder.
    if (split.components.empty()) {
        hostPath = hostPathOf(folders);
        return true;
    }
    if (!walkFolders(split, split.components.size() - 1, folders)) return false;
    const std::string& last = split.components.back();
    if (last == "." || last == "..") {
        // Must be tested before the pop below, since pop_back on an empty vector is undefined.
        if (last == ".." && folders.empty()) {
            setDosError(kDosPathNotFound);
            return false;
        }
        if (last == "..") folders.pop_back();
        hostPath = hostPathOf(folders);
        return true;
    }
    std::string folder = hostPathOf(folders);
    std::string dosName = normaliseDosComponent(last);
    if (!isValidShortName(dosName)) {
        // Under Create a bad name is reported as a path error, because no file of that name could
        // be made.
        setDosError(mode == Resolve::Existing ? kDosFileNotFound : kDosPathNotFound);
        return false;
    }
    std::string host = hostNameFor(folder, dosName);
    if (host.empty()) {
        if (mode == Resolve::Existing) {
            setDosError(kDosFileNotFound);
            return false;
        }
        host = dosName;  // DOS programs create their files in upper case
    }
    hostPath = joinHost(folder, host);
    return true;
}

// The last component is the pattern unless the path ends in a separator. "\SONGS\*.PNO" searches
// SONGS for *.PNO, and "\SONGS" searches the root for SONGS. "\SONGS\" walks into the folder and
// leaves the pattern empty, for which dosFindFirst finds nothing.
bool resolveSearchPath(const char* dosPath, std::string& hostFolder, std::string& pattern,
                       bool& isRoot) {
    SplitPath split;
    std::vector<std::string> folders;
    if (!beginPath(dosPath, split, folders)) return false;
    std::string raw = dosPath ? dosPath : "";
    bool endsInSeparator = !raw.empty() && (raw.back() == '\\' || raw.back() == '/');
    std::size_t folderCount = split.components.size();
    if (!endsInSeparator && folderCount > 0) --folderCount;
    if (!walkFolders(split, folderCount, folders)) return false;
    pattern = endsInSeparator || split.components.empty() ? "" : upperCopy(split.components.back());
    hostFolder = hostPathOf(folders);
    isRoot = folders.empty();
    return true;
}

// Create mode lets it answer for a file that does not exist yet; a failure gives "" with the DOS
// error set.
std::string dosHostPath(const char* dosPath) {
    std::string host;
    if (!resolveDosPath(dosPath, Resolve::Create, host)) return "";
    return host;
}

// Counts from 0 = A:, as dosSetDrive and dosDriveExists do, whereas dosGetCurrentDir takes 3 for
// C: and 0 for the current drive.
int dosGetDrive() {
    return 2;
}

bool dosSetDrive(int drive) {
    if (drive == 2) return true;
    setDosError(kDosInvalidDrive);
    return false;
}

bool dosDriveExists(int drive) {
    return drive == 2;
}

namespace {

// The DOS path, without the drive, of a host path inside drive C: (absolute, without "." or ".."
// or links); false when one of its entries does not exist.
bool dosPathInsideDrive(const std::string& root, const std::string& hostPath,
                        std::string& dosPath) {
    std::string folder = root;
    std::string rest = hostPath.substr(root.size());
    std::string part;
    dosPath.clear();
    for (char c : rest + "/") {
        if (c != '/') {
            part += c;
            continue;
        }
        // The rest begins with "/" unless the root is "/" itself, so an empty first part is
        // normal.
        if (part.empty()) continue;
        std::string dosName = dosNameFor(folder, part);
        if (dosName.empty()) return false;
        if (!dosPath.empty()) dosPath += '\\';
        dosPath += dosName;
        // The walk goes on with the host's spelling while dosPath collects the DOS one, because
        // each name can be looked up only in its real parent folder.
        folder = joinHost(folder, part);
        part.clear();
    }
    return true;
}

}  // namespace

// The root itself gives "C:\". A path outside the drive or without an entry gives "", and the last
// DOS error is left alone.
std::string dosPathOfHost(const std::string& hostPath) {
    std::string root = driveRoot();
    std::string dosPath;
    if (!insideDrive(hostPath) || !entryExists(hostPath) ||
        !dosPathInsideDrive(root, hostPath, dosPath))
        return "";
    return "C:\\" + dosPath;
}

bool dosGetCurrentDir(int drive, char* buffer, std::size_t size) {
    if (drive != 0 && drive != 3) {
        setDosError(kDosInvalidDrive);
        return false;
    }
    std::string root = driveRoot();
    std::string dosPath;
    dosPathInsideDrive(root, currentHostFolder(), dosPath);
    // The size must include the terminating zero: "SONGS" needs 6 bytes. The text has neither
    // drive nor leading backslash, so the root gives an empty string.
    if (!buffer || dosPath.size() + 1 > size) {
        setDosError(kDosPathNotFound);
        return false;
    }
    std::memcpy(buffer, dosPath.c_str(), dosPath.size() + 1);
    return true;
}

bool dosChangeDir(const char* dosPath) {
    std::string host;
    if (!resolveDosPath(dosPath, Resolve::Existing, host)) {
        // A missing last folder comes back from the resolver as a missing file; for a change of
        // folder it is a path error.
        if (dosLastError() == kDosFileNotFound) setDosError(kDosPathNotFound);
        return false;
    }
    char resolved[PATH_MAX];
    // A link inside the drive may lead out of it, so the resolved path is tested once more.
    // Without this, currentHostFolder would fall back to the root after a change that reported
    // success.
    if (!isFolder(host) || !realpath(host.c_str(), resolved) || !insideDrive(resolved)) {
        setDosError(kDosPathNotFound);
        return false;
    }
    // Moves the whole process, and currentHostFolder reads the place back from there, so no second
    // record has to be kept in step.
    if (chdir(resolved) != 0) {
        failFromErrno(errno, false);
        return false;
    }
    return true;
}

bool dosMakeDir(const char* dosPath) {
    std::string host;
    if (!resolveDosPath(dosPath, Resolve::Create, host)) return false;
    // An existing file or folder of that name, or a link without a target, is refused before the
    // host is asked.
    if (entryExists(host)) {
        setDosError(kDosAccessDenied);
        return false;
    }
    // The process's umask narrows these permissions. Only the last folder is made; resolveDosPath
    // has already refused a path whose parents are missing.
    if (mkdir(host.c_str(), 0777) != 0) {
        failFromErrno(errno, true);
        return false;
    }
    return true;
}

}  // namespace platform
