// The controls of one part of the main screen, in the order the main loop offers them an event.
// The list grows as the tool bars gain controls; it holds pointers and owns nothing.
//
//   ControlList editorList;
//   editorList.add(&controls->chordTitle);
//   if (editorList.offer() != 0) return;  // a control took inputEvent
#pragma once

#include <cstddef>
#include <vector>

#include "ui/region.h"

class ControlList {
  public:
    // Appends a control; a null pointer is refused (it would end every later offer).
    void add(Region* control);
    // Offers inputEvent to each control in turn; nonzero when one took it.
    int offer() const;
    std::size_t size() const { return items_.size(); }

  private:
    std::vector<Region*> items_;
};
