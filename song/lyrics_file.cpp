#include "song/lyrics_file.h"

#include "platform/dos.h"
#include "song/safe_write.h"

namespace {

// Lines of at most 79 characters (a longer line goes on as the next one), cut at the first
// control character. A line break right after a full 79 characters belongs to that line.
class LyricLines {
  public:
    explicit LyricLines(platform::DosFile& file) : file_(file) {}

    bool next(char* line) {
        int length = 0;
        int c = get();
        if (c < 0) return false;
        while (c >= 0 && c != '\n' && length < kMaxTextLength) {
            line[length++] = static_cast<char>(c);
            c = get();
        }
        if (length == kMaxTextLength && c != '\n' && c >= 0) {
            int after = c;
            if (after == '\r') {
                int lineFeed = get();
                if (lineFeed != '\n') pushBack(lineFeed), pushBack(after);
            } else if (after != '\n') {
                pushBack(after);
            }
        }
        line[length] = '\0';
        for (int i = 0; i < length; ++i) {
            auto byte = static_cast<unsigned char>(line[i]);
            if (byte < 32 || byte == 127) {
                line[i] = '\0';
                break;
            }
        }
        return true;
    }
    bool atEnd() {
        int c = get();
        if (c < 0) return true;
        pushBack(c);
        return false;
    }

  private:
    int get() {
        if (pending_ > 0) return back_[--pending_];
        return file_.getByte();
    }
    void pushBack(int c) {
        if (c >= 0 && pending_ < 2) back_[pending_++] = c;
    }
    platform::DosFile& file_;
    int back_[2] = {0, 0};
    int pending_ = 0;
};

}  // namespace

FileResult importLyricsFile(Song& song, const char* path) {
    platform::DosFile file;
    if (!file.open(path, platform::DosFile::Mode::Read)) return FileResult::cannotOpen;
    Measure* savedMeasure = song.currentMeasure();
    Column* savedColumn = savedMeasure != nullptr ? savedMeasure->columns.cursorItem() : nullptr;

    song.measures.forEach([](Measure* measure) { measure->setLyric(""); });
    LyricLines lines(file);
    char line[kMaxTextLength + 1];
    song.measures.toFirst();
    bool pastEnd = false;  // lines now make new measures before the final open one
    while (!farAllocFailed && lines.next(line)) {
        if (!pastEnd) {
            Measure* measure = song.currentMeasure();
            measure->setLyric(line);
            if (!song.measures.cursorIsLast()) {
                song.measures.toNext();
                continue;
            }
            if (lines.atEnd() || !song.appendMeasureAfter()) break;
            if (measure->barType == kBarOpen) measure->barType = kBarSingle;
            pastEnd = true;
            continue;
        }
        if (!song.appendMeasureBefore()) break;
        Measure* added = song.currentMeasure();
        added->barType = kBarSingle;
        added->setLyric(line);
        song.measures.toLast();
    }
    song.relayoutAll();
    song.restorePosition(savedMeasure, savedColumn);
    song.setModified(1);
    if (farAllocFailed) {
        callReleaseMemory();
        return FileResult::outOfMemory;
    }
    return file.error() ? FileResult::readError : FileResult::ok;
}

FileResult exportLyricsFile(Song& song, const char* path) {
    SafeWrite writer;
    if (!writer.open(path)) return FileResult::cannotOpen;
    bool failed = false;
    song.measures.forEach([&](const Measure* measure) {
        if (failed) return;
        failed =
            !writer.file().writeText(measure->lyric.text()) || !writer.file().writeText("\r\n");
    });
    return writer.commit(failed) ? FileResult::ok : FileResult::writeError;
}
