// Display back ends: choosing one, the window's picture and input, PNG snapshots.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/host/display_events.h"
#include "platform/host/display_window.h"
#include "platform/machine_settings.h"
#include "platform/surface.h"

namespace platform {
namespace display_test {

// Sets (or, with null, removes) a host environment variable for the life of the object.
class EnvSetting {
  public:
    EnvSetting(const char* name, const char* value) : name_(name) {
        // Copied before the variable is changed, because setenv and unsetenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvSetting() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

  private:
    std::string name_;
    // Empty when the variable did not exist, which the destructor must tell apart from one that
    // was set to an empty string.
    std::optional<std::string> old_;
};

// With no window open, the refresh, the event pump and hiding must all pass without effect.
TEST(Display, HeadlessHasNoWindow) {
    ScopedMachineSetting video(&MachineSettings::video, "headless");
    ASSERT_EQ(graphInit(), grOk);
    EXPECT_EQ(displayBackend(), VideoBackend::Headless);
    EXPECT_EQ(windowDisplay(), nullptr);
    displayRefresh();
    displayPumpHostEvents();
    displaySetHidden(true);
    graphClose();
    EXPECT_FALSE(graphIsOpen());
}

TEST(Display, ChoosingTheBackEnd) {
    struct Case {
        const char* video;  // KORVA_VIDEO
        const char* x11;    // DISPLAY
        int result;
        const char* saying;  // part of the error text
    };
    const Case cases[] = {
        {nullptr, nullptr, grOk, ""},  // no display: headless by default
        {"window", nullptr, grNotDetected, "KORVA_VIDEO=headless"},
        {"vga", nullptr, grNotDetected, "KORVA_VIDEO must be window or headless"},
        {"", nullptr, grOk, ""},
    };
    // Both must be gone for the whole loop: WAYLAND_DISPLAY would count as a host display and make
    // the first row open a window, and SDL_VIDEODRIVER would let the "window" row get past the
    // check it is meant to fail.
    EnvSetting wayland("WAYLAND_DISPLAY", nullptr);
    EnvSetting driver("SDL_VIDEODRIVER", nullptr);
    for (const Case& c : cases) {
        // A null video becomes the empty setting, so the first and last rows both take the default
        // choice.
        ScopedMachineSetting video(&MachineSettings::video, c.video ? c.video : "");
        EnvSetting x11("DISPLAY", c.x11);
        EXPECT_EQ(graphInit(), c.result) << (c.video ? c.video : "unset");
        EXPECT_EQ(graphResult(), c.result);
        if (c.result == grOk) {
            EXPECT_EQ(displayBackend(), VideoBackend::Headless);
        } else {
            EXPECT_FALSE(graphIsOpen());
            EXPECT_NE(std::string(graphErrorText(c.result)).find(c.saying), std::string::npos)
                << graphErrorText(c.result);
        }
        graphClose();
    }
}

// The window back end under SDL's dummy video driver, which needs no display.
class WindowTest : public ::testing::Test {
  protected:
    // A skip here keeps the test body from running, but TearDown() still runs and closes the
    // surface.
    void SetUp() override {
        if (graphInit() != grOk || windowDisplay() == nullptr)
            GTEST_SKIP() << "no window under the dummy driver: " << graphErrorText(grNotDetected);
    }
    void TearDown() override { graphClose(); }

    // Colour the window shows at a screen pixel (the 350 rows are spread over 480).
    uint32_t shown(int x, int y) {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
        EXPECT_TRUE(windowDisplay()->readPixels(pixels, width, height));
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
        // Pixels come back masked to 24 bits, so this value cannot equal a real colour and the
        // caller's comparison fails as well.
        if (width != 640 || height != 480) return 0xDEADBEEF;
        // Takes the picture row at the middle of the screen row, (y + 1/2) * 480 / 350 in whole
        // numbers: row 174 gives 239, row 175 gives 240 and row 349 gives 479.
        return pixels[static_cast<size_t>((y * 480 + 240) / 350) * 640 + x];
    }

    // These members are built before SetUp() and destroyed after TearDown(), so the surface opens
    // and closes with both settings in force.
    ScopedMachineSetting video_{&MachineSettings::video, "window"};
    EnvSetting driver_{"SDL_VIDEODRIVER", "dummy"};
};

TEST_F(WindowTest, ShowsTheVisualPageInPaletteColours) {
    EXPECT_EQ(displayBackend(), VideoBackend::Window);
    setFillStyle(SOLID_FILL, 1);
    bar(0, 0, 639, 174);
    setFillStyle(SOLID_FILL, 14);
    bar(0, 175, 639, 349);
    windowDisplay()->refresh(true);
    EXPECT_EQ(shown(320, 100), 0x0000AAu);
    EXPECT_EQ(shown(0, 300), 0xFFFF55u);

    // Nothing is redrawn on the page: its pixels keep index 14, and only the colour looked up for
    // that index changes.
    setPalette(14, 39);
    windowDisplay()->refresh(true);
    EXPECT_EQ(shown(639, 349), 0xFFAAAAu);

    // Drawing goes to page 1 while page 0 is still the one shown; the window must follow once the
    // visual page changes.
    setActivePage(1);
    setFillStyle(SOLID_FILL, 2);
    bar(0, 0, 639, 349);
    setVisualPage(1);
    windowDisplay()->refresh(true);
    EXPECT_EQ(shown(320, 100), 0x00AA00u);
}

TEST_F(WindowTest, ShowsChangesMadeThroughDisplayMemory) {
    // Forced, so that the window has recorded the page's present version. The later
    // displayRefresh() is not forced and draws only if writing through planeRow() counted as a
    // change.
    windowDisplay()->refresh(true);
    EXPECT_EQ(shown(7, 10), 0x000000u);
    // A set bit in all four planes makes index 15, and 0xFF does so for the row's first eight
    // pixels, x 0 to 7.
    for (int plane = 0; plane < 4; ++plane) planeRow(0, plane, 10)[0] = 0xFF;
    SDL_Delay(20);  // past the frame interval, so that the refresh is not put off
    displayRefresh();
    EXPECT_EQ(shown(7, 10), 0xFFFFFFu);
}

// Writes each call as one line of text, so that a single comparison checks the kind of event, its
// values and the order.
class RecordingSink final : public HostInputSink {
  public:
    std::vector<std::string> log;
    void keyDown(int scancode, int keycode, unsigned mod) override {
        add("down %d %d %u", scancode, keycode, mod);
    }
    void keyUp(int scancode, int keycode, unsigned mod) override {
        add("up %d %d %u", scancode, keycode, mod);
    }
    void textInput(const char* utf8) override { log.push_back(std::string("text ") + utf8); }
    void modifiers(unsigned mod) override { add("mod %u", mod); }
    void mouseMotion(int x, int y) override { add("move %d %d", x, y); }
    void mouseButton(int button, bool down, int x, int y) override {
        add(down ? "press %d %d %d" : "release %d %d %d", button, x, y);
    }
    void windowClosed() override { log.push_back("closed"); }

  private:
    template <typename... Args>
    void add(const char* format, Args... args) {
        char line[80];
        std::snprintf(line, sizeof line, format, args...);
        log.push_back(line);
    }
};

TEST_F(WindowTest, HostEventsBecomeHostInput) {
    RecordingSink sink;
    setHostInputSink(&sink);
    SDL_PumpEvents();
    // Pumping first brings waiting host events into the queue, where the flush can remove them;
    // any left over would add lines to the log.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // whatever opening the window queued

    // A failed ASSERT leaves only this lambda, not the test, which goes on to the comparison of
    // the logs.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_A;
    e.key.keysym.sym = SDLK_a;
    e.key.keysym.mod = KMOD_LSHIFT;
    push(e);
    e = {};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "A");
    push(e);
    e = {};
    e.type = SDL_KEYUP;
    e.key.keysym.scancode = SDL_SCANCODE_F1;
    e.key.keysym.sym = SDLK_F1;
    push(e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 320;
    e.motion.y = 240;
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 639;
    e.button.y = 479;
    push(e);
    // The event is not cleared here, so the position stays at 639, 479 and only the unsupported
    // button can be the reason that no line is logged.
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_X1;  // not a button of the PC mouse
    push(e);
    e = {};
    e.type = SDL_QUIT;  // not by itself a close of the window (SIGINT may raise it)
    push(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    push(e);
    displayPumpHostEvents();
    // The sink is a local object, so it must be taken out before the test returns or the
    // forwarder's replacement would dangle.
    setHostInputSink(nullptr);

    // F1's keycode is its scancode 58 with bit 30 set: 1073741824 + 58 = 1073741882. The mouse
    // rows shrink from 480 to 350, so 240 gives 175 and 479 gives 349. The X1 button and SDL_QUIT
    // leave no line.
    const std::vector<std::string> expected = {
        "down 4 97 1", "text A", "up 58 1073741882 0", "move 320 175", "press 3 639 349", "closed",
    };
    EXPECT_EQ(sink.log, expected);
}

TEST(DisplayEvents, PictureToScreenCoordinates) {
    // Rows are scaled and then clamped: 900 * 350 / 480 is 656, which becomes 349. Columns below
    // are only clamped, as picture and screen are both 640 wide.
    const int ys[][2] = {{0, 0}, {240, 175}, {479, 349}, {-3, 0}, {900, 349}};
    for (const auto& y : ys) EXPECT_EQ(pictureToScreenY(y[0]), y[1]) << y[0];
    const int xs[][2] = {{-1, 0}, {0, 0}, {639, 639}, {640, 639}};
    for (const auto& x : xs) EXPECT_EQ(pictureToScreenX(x[0]), x[1]) << x[0];
}

// Draws a picture of everything the surface does, to look at.
void drawTestPicture() {
    setColour(15);
    for (int code = 0; code < 256; ++code) {
        // Code 0 would end the string, so a space stands in its place.
        const char text[2] = {static_cast<char>(code == 0 ? ' ' : code), 0};
        setColour(code < 128 ? 15 : 11);
        outTextXY(8 + (code % 32) * 12, 8 + (code / 32) * 12, text);
    }
    setColour(14);
    outTextXY(8, 110,
              "KORVA \x0E \xC9\xCD\xBB \xDA\xC4\xBF \x10\x11 \xE0\xE1\xE2\xE3\xE4 \xEC \xF0");
    const uint8_t hatch[8] = {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11};
    setFillPattern(hatch, 10);
    bar(400, 8, 470, 60);
    setColour(15);
    setFillStyle(SOLID_FILL, 4);
    bar3d(490, 20, 540, 60, 10, true);
    // Five x, y pairs in an order that makes the edges cross, so the fill has to deal with an
    // outline that overlaps itself.
    const int star[] = {580, 10, 610, 95, 550, 40, 630, 40, 560, 95};
    setFillStyle(SOLID_FILL, 5);
    fillPoly(5, star);
    // One swatch for each palette index, 36 pixels wide with a gap of 2. The snapshot test samples
    // swatch 5, so moving these bars means changing its coordinates too.
    for (int i = 0; i < 16; ++i) {
        setFillStyle(SOLID_FILL, i);
        bar(8 + i * 38, 300, 8 + i * 38 + 35, 340);
    }
    setColour(12);
    ellipse(100, 200, 0, 360, 80, 50);
    setLineStyle(SOLID_LINE, 0, THICK_WIDTH);
    ellipse(100, 200, 30, 150, 60, 35);
    line(220, 150, 380, 260);
    setLineStyle(DASHED_LINE, 0, NORM_WIDTH);
    rectangle(200, 140, 400, 270);
    setLineStyle(DOTTED_LINE, 0, NORM_WIDTH);
    line(200, 280, 600, 280);
    setLineStyle(SOLID_LINE, 0, NORM_WIDTH);
    setColour(15);
    setTextJustify(CENTER_TEXT, CENTER_TEXT);
    outTextXY(520, 200, "centred");
    // Justification stays set between calls, so it is put back for whatever is drawn next.
    setTextJustify(LEFT_TEXT, TOP_TEXT);
}

// ok becomes true only after the pixels are fully read; rgb then holds three bytes a pixel, with
// no padding between rows.
struct ReadPng {
    bool ok = false;
    bool indexed = false;
    int width = 0, height = 0, colours = 0;
    std::vector<uint8_t> rgb;
};

ReadPng readPng(const std::string& path) {
    ReadPng r;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return r;
    // The file's own format has to be noted before image.format is overwritten below with the one
    // wanted for reading.
    r.indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    r.colours = static_cast<int>(image.colormap_entries);
    r.width = static_cast<int>(image.width);
    r.height = static_cast<int>(image.height);
    image.format = PNG_FORMAT_RGB;
    // The size follows from the format just set: 640 * 350 * 3 = 672000 bytes for a snapshot.
    r.rgb.resize(PNG_IMAGE_SIZE(image));
    r.ok = png_image_finish_read(&image, nullptr, r.rgb.data(), 0, nullptr) != 0;
    return r;
}

TEST(Snapshot, WritesPageZeroInPaletteColours) {
    ASSERT_EQ(graphInit(), grOk);
    drawTestPicture();
    // Set after drawing, so the snapshot must use the palette as it is when written, not as it was
    // when the pixels were drawn.
    setPalette(5, 39);
    setActivePage(1);
    setFillStyle(SOLID_FILL, 3);
    bar(0, 0, 639, 349);  // page 1 is not in the snapshot
    setActivePage(0);

    // Beside the other proof sheets when run from the build folder.
    const std::filesystem::path folder =
        std::filesystem::is_directory("proof") ? "proof" : std::filesystem::temp_directory_path();
    const std::string path = (folder / "surface_test_picture.png").string();
    ASSERT_TRUE(writeSnapshot(path.c_str())) << displayError();
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    const ReadPng png = readPng(path);
    ASSERT_TRUE(png.ok);
    EXPECT_TRUE(png.indexed);
    EXPECT_EQ(png.colours, 16);
    // The size checks are fatal because the loop below indexes rgb as 640 by 350 and would read
    // past its end in a smaller picture.
    ASSERT_EQ(png.width, 640);
    ASSERT_EQ(png.height, 350);
    // Counted and checked once, so a bad snapshot gives one failure and not up to 224000.
    int wrong = 0;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) {
            const uint8_t* p = &png.rgb[(static_cast<size_t>(y) * 640 + x) * 3];
            const uint32_t rgb = static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
            wrong += rgb != paletteRgb(pagePixel(0, x, y));
        }
    EXPECT_EQ(wrong, 0);
    // The loop compares the file with paletteRgb() itself, so this pins one colour to a fixed
    // value: x 208, y 320 lies inside swatch 5, which spans x 198 to 233.
    EXPECT_EQ(paletteRgb(pagePixel(0, 8 + 5 * 38 + 10, 320)), 0xFFAAAAu);  // entry 5 as set

    // A folder that does not exist makes the write fail, and the path must appear in
    // displayError().
    EXPECT_FALSE(writeSnapshot("/nonexistent-folder/snap.png"));
    EXPECT_NE(std::string(displayError()).find("nonexistent-folder"), std::string::npos);
    graphClose();
}

}  // namespace display_test
}  // namespace platform
