// A WAV recording read back for the sound tests: onsets, attacks over earlier notes, and pitch
// by zero crossings or autocorrelation.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace wav {

constexpr double kRate = 44100.0;

struct Recording {
    std::vector<int> left;  // left channel samples

    double seconds(size_t sample) const { return sample / kRate; }

    // First sample at or after `from` whose level exceeds the threshold.
    long onset(size_t from = 0, int threshold = 200) const {
        for (size_t i = from; i < left.size(); ++i) {
            if (std::abs(left[i]) > threshold) return static_cast<long>(i);
        }
        return -1;
    }

    // Last sample whose level exceeds the threshold.
    long lastSound(int threshold = 200) const {
        for (size_t i = left.size(); i-- > 0;) {
            if (std::abs(left[i]) > threshold) return static_cast<long>(i);
        }
        return -1;
    }

    // Pitch by rising zero crossings (clean waves).
    double crossingsHertz(size_t from, size_t to) const {
        long first = -1, last = -1, count = 0;
        for (size_t i = from + 1; i < to; ++i) {
            if (left[i - 1] < 0 && left[i] >= 0) {
                if (first < 0) first = static_cast<long>(i);
                last = static_cast<long>(i);
                ++count;
            }
        }
        return count < 2 ? 0 : (count - 1) * kRate / (last - first);
    }

    // Pitch by autocorrelation (waves with overtones), between 80 and 1000 Hz: the shortest
    // lag that correlates nearly as well as the best one, so that multiples of the period lose.
    double autocorrelationHertz(size_t from, size_t length) const {
        int minLag = static_cast<int>(kRate / 1000), maxLag = static_cast<int>(kRate / 80);
        std::vector<double> score(maxLag + 1, 0.0);
        double best = 0;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double sum = 0, a = 0, b = 0;
            for (size_t i = from; i < from + length; ++i) {
                sum += static_cast<double>(left[i]) * left[i + lag];
                a += static_cast<double>(left[i]) * left[i];
                b += static_cast<double>(left[i + lag]) * left[i + lag];
            }
            score[lag] = a > 0 && b > 0 ? sum / std::sqrt(a * b) : 0;
            best = std::max(best, score[lag]);
        }
        for (int lag = minLag; lag <= maxLag; ++lag) {
            if (score[lag] < 0.9 * best) continue;
            while (lag < maxLag && score[lag + 1] > score[lag]) ++lag;  // the peak itself
            return kRate / lag;
        }
        return 0;
    }

    // Start of a note over the tail of an earlier one: the first 5 ms window after `from`
    // that is more than three times as loud as the window before it.
    long attack(size_t from) const {
        const size_t window = 220;
        auto rms = [this](size_t at) {
            double sum = 0;
            for (size_t i = at; i < at + 220 && i < left.size(); ++i) {
                sum += static_cast<double>(left[i]) * left[i];
            }
            return std::sqrt(sum / 220);
        };
        for (size_t at = from + window; at + window < left.size(); at += window / 4) {
            if (rms(at) > 3 * rms(at - window) + 50) return onset(at - window / 4, 200);
        }
        return -1;
    }
};

inline Recording readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    Recording r;
    if (bytes.size() < 44 || std::string(bytes.data(), 4) != "RIFF") return r;
    uint32_t dataBytes = 0;
    for (int i = 0; i < 4; ++i)
        dataBytes |= static_cast<uint32_t>(uint8_t(bytes[40 + i])) << (8 * i);
    EXPECT_EQ(dataBytes + 44, bytes.size()) << "header sizes filled in";
    for (size_t at = 44; at + 3 < bytes.size(); at += 4) {
        r.left.push_back(static_cast<int16_t>(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8));
    }
    return r;
}

}  // namespace wav
