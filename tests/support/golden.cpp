/*
 * Judges a snapshot in stages, each of which can end the check: the snapshot must be readable, a
 * reference must exist, the sizes must agree, and then the pixels are compared. The size check has
 * to come before compare(), which walks both pictures by the first one's bounds. Size and pixel
 * mismatches both pass through keepForReview(), whose text ends the failure message.
 */
#include "tests/support/golden.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Where the pixels of two pictures of one size differ.
struct Difference {
    // The default box is empty, its far corner lying before its near one.
    int pixels = 0;
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
};

Difference compare(const Snapshot& a, const Snapshot& b) {
    // The box starts inside out, so the first differing pixel sets all four sides. Differences at
    // (10, 5) and (12, 3) give 2 pixels within (10, 3) - (12, 5), both corners included.
    Difference d{0, a.width(), a.height(), -1, -1};
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.rgbAt(x, y) == b.rgbAt(x, y)) continue;
            ++d.pixels;
            d.x1 = std::min(d.x1, x);
            d.y1 = std::min(d.y1, y);
            d.x2 = std::max(d.x2, x);
            d.y2 = std::max(d.y2, y);
        }
    }
    return d;
}

// Both pictures side by side in the build folder, for a person to compare.
std::string keepForReview(const Snapshot& actual, const fs::path& reference,
                          const std::string& name) {
    const fs::path folder = KORVA_GOLDEN_BUILD_DIR;
    // With an error_code the file calls do not throw, so a failed copy only changes the wording of
    // a test failure already decided.
    std::error_code error;
    fs::create_directories(folder, error);
    fs::copy_file(reference, folder / (name + ".png"), fs::copy_options::overwrite_existing, error);
    const fs::path copy = folder / (name + "-ACTUAL.png");
    fs::copy_file(actual.path(), copy, fs::copy_options::overwrite_existing, error);
    if (error) return "; the snapshot could not be kept: " + error.message();
    return "; see " + copy.string() + " beside " + (folder / (name + ".png")).string();
}

}  // namespace

::testing::AssertionResult matchesGolden(const Snapshot& actual, const std::string& name) {
    if (!actual.ok())
        return ::testing::AssertionFailure()
               << name << ": no snapshot could be read from " << actual.path();
    const fs::path reference = fs::path(KORVA_GOLDEN_SOURCE_DIR) / (name + ".png");
    if (!fs::exists(reference)) {
        std::error_code error;
        fs::create_directories(reference.parent_path(), error);
        // skip_existing keeps a reference that has appeared since the check above from being
        // overwritten.
        fs::copy_file(actual.path(), reference, fs::copy_options::skip_existing, error);
        if (error)
            return ::testing::AssertionFailure() << name << ": no reference, and " << reference
                                                 << " could not be written: " << error.message();
        return ::testing::AssertionFailure()
               << name << ": no reference yet; the snapshot was written to " << reference
               << " for review: look at it and commit it";
    }
    const Snapshot expected(reference);
    if (expected.width() != actual.width() || expected.height() != actual.height())
        return ::testing::AssertionFailure()
               << name << ": the reference is " << expected.width() << " x " << expected.height()
               << ", the snapshot " << actual.width() << " x " << actual.height()
               << keepForReview(actual, reference, name);
    const Difference d = compare(actual, expected);
    // There is no tolerance: one differing pixel fails the test.
    if (d.pixels == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << name << ": " << d.pixels << " pixels differ from the reference, within (" << d.x1
           << ", " << d.y1 << ") - (" << d.x2 << ", " << d.y2 << ")"
           << keepForReview(actual, reference, name);
}
