#include "help/documentation.h"

#include <cstdio>
#include <string>

#include "core/hooks.h"
#include "platform/code_page.h"
#include "platform/dos.h"
#include "platform/events.h"
#include "ui/dos_name.h"
#include "ui/message_box.h"

DocumentationHooks documentationHooks;

namespace {

bool canOpen(const char* name) {
    platform::DosFile file;
    return file.open(name, platform::DosFile::Mode::Read) && file.close();
}

void call(void (*hook)()) {
    if (hook != nullptr) hook();
}

// The swap file under a name that says what it is, so that the song is not lost with it; the
// message says where it is. False when even that failed (the swap file stays as it is).
std::string keepSwapFile() {
    char name[13];
    std::snprintf(name, sizeof name, "%s", kKeptSwapFile);
    for (int n = 1; platform::dosFileExists(name) && n < 100; ++n)
        std::snprintf(name, sizeof name, "HELPSW%02d.PNO", n % 100);
    const char* kept = platform::dosRename(kSwapFile, name) ? name : kSwapFile;
    std::string host = platform::cp437FromHostText(platform::dosHostPath(kept));
    if (host.empty()) host = kept;
    // The box holds 70 characters a line; a longer path keeps its end.
    if (host.size() > 70) host = "..." + host.substr(host.size() - 67);
    return host;
}

// The exit codes that name a system error text.
bool isSystemError(int status) {
    return status >= 1 && status <= 35 && std::string(dosErrorText(status)) != "Unknown error";
}

}  // namespace

void showDocumentation() {
    const DocumentationHooks& h = documentationHooks;
    if (!canOpen(kDocumentationProgram) || !canOpen(kDocumentationText)) {
        programHooks.showMessage("Cannot find On-line Documentation");
        return;
    }
    platform::DosFile swap;
    if (!swap.open(kSwapFile, platform::DosFile::Mode::Write)) {
        programHooks.showMessage("Cannot create swap file for Help function");
        return;
    }
    call(h.hideEntryCursor);
    const int32_t size = h.songFileSize != nullptr ? h.songFileSize() : 0;
    const bool created = swap.close();
    if (!created || platform::dosFreeSpaceAt(kSwapFile) < static_cast<uint64_t>(size) ||
        h.writeSong == nullptr || !h.writeSong(kSwapFile)) {
        platform::dosDelete(kSwapFile);
        programHooks.showMessage("Cannot swap to disk for Help function");
        call(h.showEntryCursor);
        return;
    }
    // A quit asked for meanwhile waits until the song is back in memory.
    platform::holdRequests(true);
    call(h.releaseSong);
    const int status = h.runInTextMode != nullptr
                           ? h.runInTextMode(kDocumentationProgram, kDocumentationText)
                           : -1;
    const int startError = status < 0 ? platform::dosLastError() : 0;
    if (h.readSongBack != nullptr && h.readSongBack(kSwapFile)) {
        platform::dosDelete(kSwapFile);
        platform::holdRequests(false);
    } else {
        const std::string where = keepSwapFile();
        platform::holdRequests(false);  // the song is safe on disk
        const char* const lines[4] = {"Cannot read the song back after Help.",
                                      "It is kept in the song file", where.c_str(), "Hit <Enter>."};
        showLines(lines, 4);
        call(h.newSong);
    }
    call(h.showEntryCursor);
    call(h.showCurrentKeys);
    if (status < 0)
        programHooks.showMessage(dosErrorText(startError));
    else if (isSystemError(status))
        programHooks.showMessage(dosErrorText(status));
}
