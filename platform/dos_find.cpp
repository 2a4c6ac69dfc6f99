// Find first / find next over a host folder, with DOS names, attributes, sizes and times.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

#include "platform/dos.h"
#include "platform/host/dos_internal.h"
#include "platform/host/dos_names.h"

namespace platform {
namespace {

constexpr int kReadOnly = 0x01, kHidden = 0x02, kVolume = 0x08, kDirectory = 0x10, kArchive = 0x20;
// Searches a program leaves unfinished are dropped, oldest first, beyond this many.
constexpr std::size_t kMaxOpenSearches = 64;

// A snapshot made by dosFindFirst; files created or removed later do not change what the search
// returns.
struct Search {
    std::vector<FindData> entries;
    std::size_t next = 0;
};

// Ordered by handle, and handles count up from 1, so the first element is the oldest search.
std::map<int, Search> searches;
int nextHandle = 1;

// Year since 1980, month and day share one word, hours, minutes and half seconds the other. 5
// March 1995, 14:30:45 gives 15 << 9 | 3 << 5 | 5 = 7781 and 14 << 11 | 30 << 5 | 22 = 29654.
void packTime(time_t when, FindData& data) {
    tm local{};
    localtime_r(&when, &local);
    int year = local.tm_year + 1900;
    if (year < 1980) {
        data.date = (1 << 5) | 1;  // 1 January 1980, the earliest DOS date
        data.time = 0;
        return;
    }
    // The year has seven bits, so 1980 + 127 is the last that fits.
    if (year > 2107) year = 2107;
    data.date = static_cast<uint16_t>((year - 1980) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    data.time = static_cast<uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
}

// Twelve characters hold the longest 8.3 name with its dot. Sizes beyond 32 bits are reported as
// 0xFFFFFFFF.
FindData entryFor(const std::string& dosName, const struct stat& info, uint8_t attrib) {
    FindData data;
    std::memset(data.name, 0, sizeof data.name);
    std::memcpy(data.name, dosName.c_str(), std::min<std::size_t>(dosName.size(), 12));
    data.attrib = attrib;
    data.size = S_ISDIR(info.st_mode)         ? 0
                : info.st_size > 0xFFFFFFFFLL ? 0xFFFFFFFFu
                                              : static_cast<uint32_t>(info.st_size);
    packTime(info.st_mtime, data);
    data.handle = -1;
    return data;
}

// The last entry is returned with true but already carries handle -1. With three matches the third
// call still delivers, and the fourth looks up -1, finds no search and reports kDosNoMoreFiles.
bool deliver(FindData& data, int handle) {
    auto found = searches.find(handle);
    if (found == searches.end() || found->second.next >= found->second.entries.size()) {
        if (found != searches.end()) searches.erase(found);
        data.handle = -1;
        setDosError(kDosNoMoreFiles);
        return false;
    }
    Search& search = found->second;
    data = search.entries[search.next++];
    // Set after the copy, since the stored entry carries -1.
    data.handle = handle;
    if (search.next >= search.entries.size()) {
        // Nothing follows: the search is over, as far as the host is concerned.
        searches.erase(found);
        data.handle = -1;
    }
    return true;
}

}  // namespace

// Folders and hidden entries appear only when attrib asks for them, while read-only files appear
// regardless. A request with the volume bit finds nothing.
bool dosFindFirst(const char* pattern, int attrib, FindData& data) {
    data.handle = -1;
    std::string folder, namePattern;
    bool isRoot = false;
    if (!resolveSearchPath(pattern, folder, namePattern, isRoot)) return false;
    Search search;
    if ((attrib & kVolume) == 0 && !namePattern.empty()) {
        struct stat info;
        // Both dot entries take the time of the searched folder itself and stay ahead of the
        // sorted names; the root has none.
        if ((attrib & kDirectory) && !isRoot && stat(folder.c_str(), &info) == 0) {
            for (const char* dots : {".", ".."}) {
                if (dosPatternMatches(namePattern, dots)) {
                    search.entries.push_back(entryFor(dots, info, kDirectory));
                }
            }
        }
        std::vector<FindData> found;
        for (const HostDosName& entry : listFolder(folder)) {
            if (!dosPatternMatches(namePattern, entry.dos)) continue;
            std::string path = folder + (folder.back() == '/' ? "" : "/") + entry.host;
            if (stat(path.c_str(), &info) != 0) continue;  // a broken link
            bool isDir = S_ISDIR(info.st_mode);
            if (!isDir && !S_ISREG(info.st_mode)) continue;  // devices, pipes, sockets
            uint8_t bits = isDir ? kDirectory : kArchive;
            if (entry.host[0] == '.') bits |= kHidden;
            // Read-only here means that no write bit is set for owner, group or others.
            if ((info.st_mode & 0222) == 0) bits |= kReadOnly;
            if ((bits & kDirectory) && !(attrib & kDirectory)) continue;
            if ((bits & kHidden) && !(attrib & kHidden)) continue;
            found.push_back(entryFor(entry.dos, info, bits));
        }
        // Sorted by DOS name, so the order does not depend on how the host lists the folder.
        std::sort(found.begin(), found.end(), [](const FindData& a, const FindData& b) {
            return std::strcmp(a.name, b.name) < 0;
        });
        search.entries.insert(search.entries.end(), found.begin(), found.end());
    }
    if (search.entries.empty()) {
        setDosError(kDosNoMoreFiles);
        return false;
    }
    while (searches.size() >= kMaxOpenSearches) searches.erase(searches.begin());
    int handle = nextHandle++;
    if (nextHandle <= 0) nextHandle = 1;
    searches[handle] = std::move(search);
    return deliver(data, handle);
}

bool dosFindNext(FindData& data) {
    return deliver(data, data.handle);
}

// Handles start at 1, so closing a finished search, whose handle is -1, erases nothing.
void dosFindClose(FindData& data) {
    searches.erase(data.handle);
    data.handle = -1;
}

}  // namespace platform
