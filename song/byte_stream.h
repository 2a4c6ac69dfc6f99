// Little-endian byte streams for the song's file formats, over a DOS file or over memory (the
// latter for tests, fuzzing and size checks). A stream remembers its first failure, so that a
// whole file is read or written and the error tested once afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {
class DosFile;
}

class ByteInput {
  public:
    virtual ~ByteInput() = default;
    uint8_t byte();
    int16_t word();
    // Reads count bytes; on a short read the rest is zero and the stream has failed.
    void bytes(void* target, std::size_t count);
    bool failed() const { return failed_; }

  protected:
    virtual std::size_t readRaw(void* target, std::size_t count) = 0;

  private:
    bool failed_ = false;
};

class MemoryInput : public ByteInput {
  public:
    MemoryInput(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  protected:
    std::size_t readRaw(void* target, std::size_t count) override;

  private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

// Reads the file ahead in blocks, so the file's position runs ahead of what was taken: the
// stream must be the file's only reader.
class DosFileInput : public ByteInput {
  public:
    explicit DosFileInput(platform::DosFile& file) : file_(file) {}

  protected:
    std::size_t readRaw(void* target, std::size_t count) override;

  private:
    platform::DosFile& file_;
    uint8_t buffer_[4096];
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
};

class ByteOutput {
  public:
    virtual ~ByteOutput() = default;
    void byte(uint8_t value) {
        if (next_ != end_)
            *next_++ = value;
        else
            bytes(&value, 1);
    }
    void word(int16_t value);
    void bytes(const void* source, std::size_t count);
    // Hands on whatever the stream still holds; false when anything failed. A writer calls it
    // before it closes the file.
    bool flush();
    bool failed() const { return failed_; }

  protected:
    // Called with what does not fit the window.
    virtual std::size_t writeRaw(const void* source, std::size_t count) = 0;
    virtual bool flushRaw() { return true; }
    // A stream that collects bytes lends its free space: bytes that fit go there directly.
    void setWindow(uint8_t* next, uint8_t* end) {
        next_ = next;
        end_ = end;
    }
    uint8_t* windowNext() const { return next_; }

  private:
    bool failed_ = false;
    uint8_t* next_ = nullptr;
    uint8_t* end_ = nullptr;
};

class MemoryOutput : public ByteOutput {
  public:
    std::vector<uint8_t> data;

  protected:
    std::size_t writeRaw(const void* source, std::size_t count) override;
};

// Collects small writes into blocks for the file; nothing reaches it before the block is full
// or flush() is called.
class DosFileOutput : public ByteOutput {
  public:
    // Large enough that a whole song goes out in a few writes.
    static constexpr std::size_t kBufferBytes = 32768;

    explicit DosFileOutput(platform::DosFile& file) : file_(file) {
        setWindow(buffer_, buffer_ + sizeof buffer_);
    }

  protected:
    std::size_t writeRaw(const void* source, std::size_t count) override;
    bool flushRaw() override;

  private:
    platform::DosFile& file_;
    uint8_t buffer_[kBufferBytes];
};
