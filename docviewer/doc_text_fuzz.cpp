// Any bytes as a text file: split into lines, drawn with their control bytes, searched and
// paged through with the viewer's commands.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "docviewer/console.h"
#include "docviewer/doc_text.h"
#include "docviewer/viewer.h"

namespace {

using namespace korvadoc;

// Plays a fixed tour of the commands, then the find text taken from the input itself.
class TourConsole : public Console {
  public:
    explicit TourConsole(std::string_view find) : find_(find) {}
    int readKey() override {
        static constexpr int kTour[] = {kKeyPgDn,  kKeyDown, kKeyEnd,  kKeyUp,    'c', '1',
                                        kKeyEnter, 's',      '2',      kKeyEnter, 'i', '3',
                                        kKeyEnter, kKeyPgUp, kKeyHome, 'f'};
        if (step_ < std::size(kTour)) return kTour[step_++];
        if (typed_ < find_.size()) return static_cast<unsigned char>(find_[typed_++]);
        if (!entered_) {
            entered_ = true;
            return kKeyEnter;
        }
        if (nexts_ < 3) {
            ++nexts_;
            return 'n';
        }
        return kKeyEsc;
    }
    void show(const TextScreen&) override {}
    void beep() override {}
    void pause(int) override {}

  private:
    std::string_view find_;
    std::size_t step_ = 0;
    std::size_t typed_ = 0;
    bool entered_ = false;
    int nexts_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    DocText text = splitLines(bytes);
    if (text.lines.empty()) return 0;
    // The first line's first bytes (printable ones only reach the prompt) are searched for.
    std::string_view find = std::string_view(text.lines[0]).substr(0, 8);
    TourConsole console(find);
    Viewer viewer(std::move(text), console, static_cast<int>(size % 200));
    viewer.run();
    return 0;
}
