#include "song/lyrics_file.h"

#include "platform/code_page.h"
#include "platform/dos.h"
#include "song/safe_write.h"

namespace {

constexpr uint32_t kByteOrderMark = 0xFEFF;

// Whether the whole file is valid UTF-8 (plain ASCII is); the file is read from its start.
bool holdsUtf8(platform::DosFile& file) {
    platform::Utf8Decoder decoder;
    for (int c = file.getByte(); c >= 0; c = file.getByte())
        if (decoder.feed(static_cast<uint8_t>(c)) == platform::Utf8Decoder::Step::Invalid)
            return false;
    return !decoder.inCharacter() && !file.error();
}

// Lines of at most 79 characters (a longer line goes on as the next one), cut at the first
// control character. A line break right after a full 79 characters belongs to that line.
// A file written by a Linux editor is UTF-8 and is read as the screen's characters; any other
// file is taken as the screen's own bytes.
class LyricLines {
  public:
    explicit LyricLines(platform::DosFile& file) : file_(file) {
        utf8_ = holdsUtf8(file) && file.seek(0, 0);
        if (!utf8_) {
            file.seek(0, 0);
            return;
        }
        int first = decode();
        if (first >= 0 && decoder_.codePoint() != kByteOrderMark) pushBack(first);
    }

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
        return utf8_ ? decode() : file_.getByte();
    }
    // The next character of a UTF-8 file as its code page byte.
    int decode() {
        for (int c = file_.getByte(); c >= 0; c = file_.getByte()) {
            switch (decoder_.feed(static_cast<uint8_t>(c))) {
                case platform::Utf8Decoder::Step::More:
                    break;
                case platform::Utf8Decoder::Step::Character:
                    return platform::cp437ForText(decoder_.codePoint());
                case platform::Utf8Decoder::Step::Invalid:
                    return '?';  // changed since it was checked
            }
        }
        return -1;
    }
    void pushBack(int c) {
        if (c >= 0 && pending_ < 2) back_[pending_++] = c;
    }
    platform::DosFile& file_;
    bool utf8_ = false;
    platform::Utf8Decoder decoder_;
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
        // Lyric files are for Linux editors: UTF-8.
        const std::string line = platform::utf8FromCp437(measure->lyric.text()) + "\r\n";
        failed = !writer.file().writeText(line.c_str());
    });
    return writer.commit(failed) ? FileResult::ok : FileResult::writeError;
}
