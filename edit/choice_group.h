// A titled group of choice buttons in a dialog: a grid of toggle buttons of which at most one
// is down. A click on a button chooses it; the title's hot key runs the grid with the arrow keys
// and Enter, Esc leaving the choice as it was.
#pragma once

#include <cstdint>

#include "ui/button.h"
#include "ui/button_grid.h"
#include "ui/menu_button.h"

class ChoiceGroup {
  public:
    static constexpr int kMaxChoices = 16;

    struct Spec {
        int left = 0, top = 0;
        const char* title = "";
        int key = 0;  // the title's hot key (a capital letter)
        const char* const* captions = nullptr;
        int rows = 1, cols = 1;
        int cellWidth = 0, cellHeight = 18;
        int choice = -1;  // chosen at start, -1 for none
    };

    explicit ChoiceGroup(const Spec& spec);
    ChoiceGroup(const ChoiceGroup&) = delete;
    ChoiceGroup& operator=(const ChoiceGroup&) = delete;

    void draw();
    // Offers the current event; true when the group took it. changed() tells whether the
    // choice moved.
    bool dispatchEvent();
    bool changed() const { return changed_; }
    int choice() const { return choice_; }
    // Sets the choice (-1 none) and redraws the buttons that changed.
    void setChoice(int index);
    int right() const { return grid_.x + grid_.width; }
    int bottom() const { return grid_.y + grid_.height; }

  private:
    MenuButton title_;
    ToggleButton items_[kMaxChoices];
    Button* cells_[kMaxChoices] = {};
    ButtonGrid grid_;
    int count_;
    int choice_;
    bool changed_ = false;
};
