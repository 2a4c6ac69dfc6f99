/*
 * Joins a title button and a grid of toggle buttons into one control and keeps the toggles in step
 * with a single chosen index. The constructor hangs the grid on the title and the buttons on the
 * grid, so events go in through the title. When the grid reports a pick, dispatchEvent turns its
 * row and column into an index and setChoice shows that on the buttons.
 */
#include "edit/choice_group.h"

#include "ui/colours.h"
#include "ui/input.h"

ChoiceGroup::ChoiceGroup(const Spec& spec)
    : title_({.caption = spec.title,
              .key = spec.key,
              .underline = 0,
              .pressedFace = colour::kLightGrey,
              .pressedText = colour::kWhite}),
      grid_({.left = spec.left,
             .top = spec.top,
             .title = &title_,
             .cells = cells_,
             .rows = spec.rows,
             .cols = spec.cols,
             .cellHeight = spec.cellHeight,
             .cellWidth = spec.cellWidth}),
      count_(spec.rows * spec.cols),
      choice_(spec.choice) {
    for (int i = 0; i < count_ && i < kMaxChoices; ++i) {
        items_[i] = ToggleButton({.caption = spec.captions[i],
                                  .pressedFace = colour::kWhite,
                                  .pressedText = colour::kBlack});
        items_[i].pressed = i == choice_ ? 1 : 0;
        cells_[i] = &items_[i];
    }
    title_.menu = &grid_;
    grid_.keyNavigation = 1;
    grid_.setTitleHeight(14);
    if (choice_ >= 0) {
        // Indices run row by row: choice 5 in a grid of 3 columns puts the cursor on row 1, column
        // 2.
        grid_.curRow = static_cast<int16_t>(choice_ / spec.cols);
        grid_.curCol = static_cast<int16_t>(choice_ % spec.cols);
    }
    for (int i = 0; i < count_; ++i) items_[i].keyEnabled = 0;
}

void ChoiceGroup::draw() {
    grid_.drawGrid();
}

bool ChoiceGroup::dispatchEvent() {
    changed_ = false;
    if (dispatch(title_) == 0) return false;
    if (grid_.chosen != 0) {
        const int index = grid_.curRow * grid_.cols + grid_.curCol;
        const int before = choice_;
        // The toggle flipped the button; a chosen button stays down.
        choice_ = -1;
        setChoice(index);
        changed_ = index != before;
    }
    return true;
}

void ChoiceGroup::setChoice(int index) {
    choice_ = index;
    for (int i = 0; i < count_; ++i) {
        const int16_t down = i == choice_ ? 1 : 0;
        // Puts a re-picked button, which the toggle has just raised, down again.
        if (items_[i].pressed != down || i == index) {
            items_[i].pressed = down;
            items_[i].draw();
        }
    }
}
