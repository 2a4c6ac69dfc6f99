#include "song/byte_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/dos.h"

namespace byte_stream_test {

constexpr const char* kPath = "STRMTST\\DATA.BIN";

std::vector<uint8_t> writePattern(std::size_t size) {
    std::vector<uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    platform::dosMakeDir("STRMTST");
    platform::DosFile file;
    EXPECT_TRUE(file.open(kPath, platform::DosFile::Mode::Write));
    file.write(bytes.data(), bytes.size());
    EXPECT_TRUE(file.close());
    return bytes;
}

// Reads of every size, small ones served from the read-ahead and large ones past it, across
// its refills and the end of the file: each read gets the file's bytes in order, and the read
// that runs past the end gets what was left, zeros after it, and fails the stream.
TEST(DosFileInputTest, ReadsOfAnySizeGiveTheFileInOrderAndFailOnlyPastItsEnd) {
    const std::vector<uint8_t> file = writePattern(10000);
    const std::vector<std::vector<std::size_t>> patterns = {
        {1}, {2}, {7}, {4095, 1, 4096, 3}, {5000}, {3, 9000}, {4096}, {9999, 2}};
    for (const auto& sizes : patterns) {
        SCOPED_TRACE(sizes.front());
        platform::DosFile dos;
        ASSERT_TRUE(dos.open(kPath, platform::DosFile::Mode::Read));
        DosFileInput in(dos);
        std::size_t offset = 0;
        for (std::size_t turn = 0; offset < file.size(); ++turn) {
            std::size_t count = sizes[turn % sizes.size()];
            std::vector<uint8_t> got(count, 0xEE);
            in.bytes(got.data(), count);
            std::size_t real = std::min(count, file.size() - offset);
            for (std::size_t i = 0; i < count; ++i) {
                uint8_t want = i < real ? file[offset + i] : 0;
                ASSERT_EQ(got[i], want) << "offset " << offset << " + " << i;
            }
            offset += count;
            EXPECT_EQ(in.failed(), offset > file.size()) << offset;
        }
        if (!in.failed()) {
            EXPECT_EQ(in.byte(), 0);
            EXPECT_TRUE(in.failed());
        }
    }
    platform::dosDelete(kPath);
}

// Writes of every size, gathered into blocks or passed straight on, make the file they were
// given once flushed; a file that takes nothing fails the stream at the latest at the flush.
TEST(DosFileOutputTest, WritesOfAnySizeMakeTheFileAndAFailureIsSeenAtTheFlush) {
    constexpr std::size_t kBlock = DosFileOutput::kBufferBytes;
    std::vector<uint8_t> bytes(kBlock * 5 / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13 + 5);
    const std::vector<std::vector<std::size_t>> patterns = {
        {1}, {2, 7}, {kBlock - 1, 1, kBlock, 3}, {kBlock + 904}, {3, kBlock * 2}, {kBlock}};
    platform::dosMakeDir("STRMTST");
    for (const auto& sizes : patterns) {
        SCOPED_TRACE(sizes.front());
        platform::DosFile dos;
        ASSERT_TRUE(dos.open(kPath, platform::DosFile::Mode::Write));
        DosFileOutput out(dos);
        for (std::size_t offset = 0, turn = 0; offset < bytes.size(); ++turn) {
            std::size_t count = std::min(sizes[turn % sizes.size()], bytes.size() - offset);
            out.bytes(bytes.data() + offset, count);
            offset += count;
        }
        EXPECT_TRUE(out.flush());
        EXPECT_TRUE(dos.close());
        ASSERT_TRUE(dos.open(kPath, platform::DosFile::Mode::Read));
        std::vector<uint8_t> got(bytes.size() + 1);
        EXPECT_EQ(dos.read(got.data(), got.size()), bytes.size());
        got.pop_back();
        EXPECT_EQ(got, bytes);
        dos.close();
    }
    platform::DosFile closed;
    DosFileOutput out(closed);
    out.word(0x1234);
    EXPECT_FALSE(out.flush());
    EXPECT_TRUE(out.failed());
    platform::dosDelete(kPath);
}

}  // namespace byte_stream_test
