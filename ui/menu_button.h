// The title of a pull-down grid: a click or its hot key runs the grid as a modal choice; while
// closed, the grid's buttons still get the events the title does not take.
#pragma once

#include "ui/button.h"
#include "ui/button_grid.h"

class MenuButton : public Button {
  public:
    using Button::Button;

    int handleMouse() override;
    int handleKey() override;

    ButtonGrid* menu = nullptr;

  private:
    // Face inset by the bevel in the pressed colours, the grid's modal run, the face again.
    int open();
    void drawInsetFace(bool pressedColours);
};
