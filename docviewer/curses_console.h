#pragma once

#include <memory>

#include "docviewer/console.h"

namespace korvadoc {

// The console in the terminal the program runs in, drawn with curses: the 80 x 25 screen in
// the 16 PC text colours (bright ones through bold on eight-colour terminals), code page 437
// shown as Unicode, keys turned into PC key codes. A terminal smaller than 80 x 25 shows a
// message instead of the screen until it is made large enough; only Esc is taken meanwhile.
class CursesConsole : public Console {
  public:
    // Takes over the terminal; nothing when curses cannot drive it (an unknown TERM). The
    // destructor gives the terminal back, cleared, in its normal colours.
    static std::unique_ptr<CursesConsole> open();
    ~CursesConsole() override;
    CursesConsole(const CursesConsole&) = delete;
    CursesConsole& operator=(const CursesConsole&) = delete;

    int readKey() override;
    void show(const TextScreen& screen) override;
    void beep() override;
    void pause(int milliseconds) override;

  private:
    CursesConsole();
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace korvadoc
