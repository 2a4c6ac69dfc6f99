// Files with a fixed modification time, so that a dialog that shows a file's date and time
// draws the same picture on every run (the tests run with TZ=UTC).
#pragma once

#include <chrono>
#include <filesystem>
#include <system_error>

// 06-15-1995 12:30.
inline void setFixedFileTime(const std::filesystem::path& path) {
    using namespace std::chrono;
    const sys_seconds time = sys_days{year{1995} / 6 / 15} + hours{12} + minutes{30};
    std::error_code error;
    std::filesystem::last_write_time(path, file_clock::from_sys(time), error);
}
