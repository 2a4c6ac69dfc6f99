/*
 * Saves the caller's surroundings when a dialog opens and restores them when the object goes out
 * of scope. Without a saved screen, closing repaints the main screen instead.
 */
#include "midi/dialog_state.h"

#include "platform/far_heap.h"
#include "ui/dialog.h"
#include "ui/graphics.h"

DialogState::DialogState(int x1, int y1, int x2, int y2, int16_t context)
    : x1_(x1),
      y1_(y1),
      event_(inputEvent),
      viewport_(platform::getViewport()),
      context_(helpContext) {
    platform::setViewport(0, 0, screen.maxX, screen.maxY, true);
    helpContext = context;
    const unsigned size = platform::imageSize(x1, y1, x2, y2);
    // 0xFFFF is how the graphics library reports an image too large to save; saved_ then stays
    // null.
    if (size != 0 && size != 0xFFFF) {
        saved_ = platform::farMalloc(size);
        size_ = static_cast<uint16_t>(size);
    }
    if (saved_ != nullptr) platform::getImage(x1, y1, x2, y2, saved_);
    if (okButton.text.length() == 0) buildDialogButtons();
}

DialogState::~DialogState() {
    if (saved_ != nullptr) {
        platform::putImage(x1_, y1_, saved_, platform::COPY_PUT);
        platform::farFree(saved_);
    } else {
        redrawMainScreen();
    }
    helpContext = context_;
    // Comes after putImage, whose coordinates count from the full-screen viewport set on opening.
    platform::setViewport(viewport_.x1, viewport_.y1, viewport_.x2, viewport_.y2, viewport_.clip);
    inputEvent = event_;
}

void DialogState::help() {
    // The hook may return a different block, so its result replaces the old pointer.
    saved_ = dialogHooks.showHelp(saved_, saved_ != nullptr ? size_ : 0);
}
