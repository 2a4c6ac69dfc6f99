/*
 * Offers an event to controls in insertion order, stopping at the first taker.
 */
#include "shell/control_list.h"

void ControlList::add(Region* control) {
    if (control != nullptr) items_.push_back(control);
}

int ControlList::offer() const {
    for (Region* control : items_)
        if (dispatch(*control) != 0) return 1;
    return 0;
}
