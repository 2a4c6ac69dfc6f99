// Files opened through DOS: binary, buffered, with DOS error codes and critical errors.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/dos.h"
#include "platform/host/dos_internal.h"

namespace platform {
namespace {

FILE* fileOf(void* stream) {
    return static_cast<FILE*>(stream);
}

}  // namespace

// An ordinary file still gets its buffered data written here, but a replacement that was not
// closed is dropped and the old file stays.
DosFile::~DosFile() {
    discard();
}

// Whatever was open before goes through discard first, so reopening without close loses an
// unfinished replacement. ReadWrite resolves as an existing file, because "r+b" neither creates
// nor empties one.
bool DosFile::open(const char* dosPath, Mode mode) {
    discard();
    eof_ = false;
    error_ = false;
    bool creates = mode == Mode::Write || mode == Mode::Append || mode == Mode::Replace;
    std::string host;
    if (!resolveDosPath(dosPath, creates ? Resolve::Create : Resolve::Existing, host)) {
        return false;
    }
    struct stat info;
    if (stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        setDosError(kDosAccessDenied);
        return false;
    }
    if (mode == Mode::Replace) return openReplacement(host);
    // As on DOS, a read-only file is neither written nor appended to.
    if (mode != Mode::Read && stat(host.c_str(), &info) == 0 && hostFileReadOnly(host, info)) {
        setDosError(kDosAccessDenied);
        return false;
    }
    const char* how = mode == Mode::Read        ? "rb"
                      : mode == Mode::Write     ? "wb"
                      : mode == Mode::ReadWrite ? "r+b"
                                                : "ab";
    FILE* file = std::fopen(host.c_str(), how);
    if (!file) {
        failFromErrno(errno, mode != Mode::Read);
        return false;
    }
    stream_ = file;
    return true;
}

// Closing twice is harmless: stream_ is cleared before the work starts, and a closed file reports
// success. The stream is closed even after a failed flush, and the first errno is kept in
// flushErrno because later calls may overwrite it.
bool DosFile::close() {
    if (!stream_) return true;
    FILE* file = fileOf(stream_);
    stream_ = nullptr;
    errno = 0;
    bool ok = std::fflush(file) == 0;
    // A replacement is on the disk before it takes the old file's place.
    if (ok && !temporary_.empty()) ok = fsync(fileno(file)) == 0;
    int flushErrno = errno;
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        flushErrno = errno;
    }
    // The rename comes last and only if all went well, so a failure before it leaves the old
    // target as it was.
    if (ok && !temporary_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        ok = false;
        flushErrno = errno;
    }
    if (!ok) {
        error_ = true;
        failFromErrno(flushErrno, true);
        if (!temporary_.empty()) unlink(temporary_.c_str());
    }
    temporary_.clear();
    target_.clear();
    return ok;
}

// Closing the stream may still write its buffer, but only into the temporary file that is removed
// next; the target is not touched.
void DosFile::discard() {
    if (temporary_.empty()) {
        close();
        return;
    }
    if (stream_) std::fclose(fileOf(stream_));
    stream_ = nullptr;
    unlink(temporary_.c_str());
    temporary_.clear();
    target_.clear();
}

bool DosFile::isOpen() const {
    return stream_ != nullptr;
}

// A read that ends exactly at the end of the file leaves eof_ clear. Asking for 10 bytes of a
// 10-byte file returns 10; the next call returns 0 and sets it.
std::size_t DosFile::read(void* buffer, std::size_t bytes) {
    if (!stream_) return 0;
    // Cleared so that a stale errno is not reported; if it is still 0 after a failure, EIO stands
    // in.
    errno = 0;
    std::size_t done = std::fread(buffer, 1, bytes, fileOf(stream_));
    if (done < bytes) {
        if (std::ferror(fileOf(stream_))) {
            error_ = true;
            failFromErrno(errno ? errno : EIO, false);
        } else {
            eof_ = true;
        }
    }
    return done;
}

std::size_t DosFile::write(const void* buffer, std::size_t bytes) {
    if (!stream_) return 0;
    errno = 0;
    std::size_t done = std::fwrite(buffer, 1, bytes, fileOf(stream_));
    if (done < bytes) {
        error_ = true;
        failFromErrno(errno ? errno : EIO, true);
    }
    return done;
}

// Bytes come back as 0 to 255, so a 0xFF byte is not mistaken for the -1 of end, error or closed
// file.
int DosFile::getByte() {
    if (!stream_) return -1;
    int c = std::fgetc(fileOf(stream_));
    if (c == EOF) {
        if (std::ferror(fileOf(stream_))) {
            error_ = true;
            failFromErrno(errno ? errno : EIO, false);
        } else {
            eof_ = true;
        }
        return -1;
    }
    return c;
}

// Keeps the '\n' and cuts long lines: with size 4, "abcde\n" arrives as "abc" and then "de\n". A
// last line without '\n' still returns true.
bool DosFile::readLine(char* buffer, std::size_t size) {
    if (!stream_ || !buffer || size == 0) return false;
    std::size_t length = 0;
    while (length + 1 < size) {
        int c = getByte();
        if (c < 0) break;
        buffer[length++] = static_cast<char>(c);
        if (c == '\n') break;
    }
    buffer[length] = '\0';
    return length > 0;
}

bool DosFile::writeText(const char* text) {
    std::size_t length = std::strlen(text);
    return write(text, length) == length;
}

// A whence other than 0 or 1 counts from the end. Success clears eof_ but leaves error_ set.
bool DosFile::seek(long offset, int whence) {
    if (!stream_) return false;
    int how = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END;
    if (std::fseek(fileOf(stream_), offset, how) != 0) {
        setDosError(25);  // seek error
        return false;
    }
    eof_ = false;
    return true;
}

long DosFile::tell() {
    return stream_ ? std::ftell(fileOf(stream_)) : -1;
}

long DosFile::size() {
    if (!stream_) return -1;
    FILE* file = fileOf(stream_);
    // Bytes still in the stream's buffer are unknown to fstat, so they are flushed first.
    std::fflush(file);
    struct stat info;
    if (fstat(fileno(file), &info) != 0) return -1;
    return static_cast<long>(info.st_size);
}

bool DosFile::eof() const {
    return eof_;
}

bool DosFile::error() const {
    return error_;
}

}  // namespace platform
