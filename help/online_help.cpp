/*
 * Cuts one topic out of the help text into a work file and shows it in the text viewer. showHelp
 * opens both files, moves the caller's saved screen to disk, extracts the topic by way of the
 * index, runs the viewer and reads the screen back. The block passed in is returned untouched when
 * a file cannot be opened and is freed otherwise, so the caller has to go on with the returned
 * pointer.
 */
#include "help/online_help.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/hooks.h"
#include "help/text_viewer.h"
#include "platform/dos.h"
#include "platform/far_heap.h"
#include "ui/dialog.h"

namespace {

// One line of the file without its line end, however long; false at the end of the file.
bool readWholeLine(platform::DosFile& file, std::string& line) {
    line.clear();
    char piece[128];
    bool any = false;
    while (file.readLine(piece, sizeof piece)) {
        any = true;
        const std::size_t length = std::strlen(piece);
        if (length > 0 && piece[length - 1] == '\n') {
            line.append(piece, length - 1);
            // Looked for in the joined line, because the two line end characters may fall into
            // different pieces.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        line.append(piece, length);
    }
    // True for a last line that has no line end.
    return any;
}

bool startsWith(const std::string& line, const char* prefix) {
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

TextViewerSpec helpWindow(const char* title, int maxLines) {
    TextViewerSpec spec = kHelpViewer;
    spec.title = title;
    spec.maxLines = maxLines;
    return spec;
}

// Writes the caller's screen block to the work file and frees it; false when it was not
// written whole (the block is gone then as well).
bool putScreenAside(void* block, uint16_t size) {
    platform::DosFile file;
    bool written = file.open(kHelpScreenFile, platform::DosFile::Mode::Write) &&
                   file.write(block, size) == size;
    // close() stands first so that it is called even when the write has failed.
    written = file.close() && written;
    platform::farFree(block);
    if (!written) platform::dosDelete(kHelpScreenFile);
    return written;
}

void* takeScreenBack(uint16_t size) {
    void* block = platform::farMalloc(size);
    platform::DosFile file;
    if (block != nullptr && (!file.open(kHelpScreenFile, platform::DosFile::Mode::Read) ||
                             file.read(block, size) != size)) {
        platform::farFree(block);
        block = nullptr;
    }
    file.close();
    // Reached with or without a block, so the work file does not outlive the help.
    platform::dosDelete(kHelpScreenFile);
    return block;
}

}  // namespace

int32_t findHelpTopic(platform::DosFile& help, int context) {
    std::string line;
    bool indexFound = false;
    while (readWholeLine(help, line)) {
        if (startsWith(line, "<** INDEX **>")) {
            indexFound = true;
            break;
        }
    }
    if (!indexFound || context <= 0) return 1;
    for (int n = 0; n < context; ++n)
        if (!readWholeLine(help, line)) return 1;
    const long first = std::strtol(line.c_str(), nullptr, 10);
    return first >= 1 && first <= INT32_MAX ? static_cast<int32_t>(first) : 1;
}

bool extractHelpTopic(platform::DosFile& help, platform::DosFile& topic, int context) {
    help.seek(0, 0);
    const int32_t first = findHelpTopic(help, context);
    // The search has left the file inside the index, while the topic's line is counted from the
    // start.
    help.seek(0, 0);
    std::string line;
    for (int32_t n = 1; n < first; ++n)
        if (!readWholeLine(help, line)) return topic.close();
    while (readWholeLine(help, line)) {
        line += '\n';
        if (!topic.writeText(line.c_str())) break;
        // Tested after writing, so the end line is part of the copied topic.
        if (startsWith(line, "<** END **>")) break;
    }
    return topic.close() && !topic.error();
}

void* showHelp(void* savedScreen, uint16_t size) {
    platform::DosFile help, topic;
    const bool helpOpen = help.open(kHelpFile, platform::DosFile::Mode::Read);
    const bool topicOpen = helpOpen && topic.open(kHelpTopicFile, platform::DosFile::Mode::Write);
    if (!helpOpen || !topicOpen) {
        help.close();
        programHooks.showMessage("Cannot open On-line help file");
        return savedScreen;
    }
    const bool aside = savedScreen != nullptr && size != 0 && putScreenAside(savedScreen, size);
    // A block of size 0 has nothing to keep; it is freed and null is returned.
    if (savedScreen != nullptr && size == 0) platform::farFree(savedScreen);
    extractHelpTopic(help, topic, helpContext);
    help.close();
    char text[2] = "";
    int16_t line = 1;
    // The viewer needs somewhere to put a chosen line, but neither text nor line is used
    // afterwards.
    viewTextFile(helpWindow("On-line Help", 1000), kHelpTopicFile, text, sizeof text, line);
    void* back = aside ? takeScreenBack(size) : nullptr;
    platform::dosDelete(kHelpTopicFile);
    return back;
}

void showHotKeys() {
    char text[2] = "";
    int16_t line = 1;
    viewTextFile(helpWindow("Editor Hot-Keys", 200), kHotKeyFile, text, sizeof text, line);
}
