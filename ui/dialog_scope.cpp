/*
 * Saves the screen, viewport, help context and input event on construction and gives them back
 * through restore(), whichever way the dialog ends. The covered area returns from the saved image,
 * or from the repaint function when there is none.
 */
#include "ui/dialog_scope.h"

#include "core/hooks.h"
#include "platform/far_heap.h"
#include "ui/dialog.h"
#include "ui/graphics.h"

namespace {

// What imageSize answers for a rectangle too large for one image.
constexpr unsigned kTooLarge = 0xFFFF;

}  // namespace

// The event is copied first, before the dialog's own waiting overwrites the shared inputEvent.
DialogScope::DialogScope(const DialogPlace& place) : place_(place), event_(inputEvent) {
    if (place_.repaint == nullptr) place_.repaint = redrawMainScreen;
    const unsigned size = platform::imageSize(place_.x1, place_.y1, place_.x2, place_.y2);
    if (size != kTooLarge && size != 0) {
        image_ = platform::farMalloc(size);
        if (image_ == nullptr && place_.retryAfterRelease && programHooks.releaseMemory() != 0)
            image_ = platform::farMalloc(size);
        imageSize_ = static_cast<uint16_t>(size);
    }
    viewport_ = platform::getViewport();
    platform::setViewport(0, 0, screen.maxX, screen.maxY, true);
    // The capture follows the switch to the full-screen viewport, so place_ is read in screen
    // coordinates.
    if (image_ != nullptr) platform::getImage(place_.x1, place_.y1, place_.x2, place_.y2, image_);
    helpContext_ = helpContext;
    if (place_.helpContext != kNoHelpContext) helpContext = place_.helpContext;
}

DialogScope::~DialogScope() {
    close();
}

void DialogScope::showHelp() {
    image_ = dialogHooks.showHelp(image_, imageSize_);
}

void DialogScope::close() {
    restore(true);
}

void DialogScope::closeUndrawn() {
    restore(false);
}

void DialogScope::restore(bool repaint) {
    if (!open_) return;
    // Cleared first, so the destructor does nothing after an explicit close().
    open_ = false;
    if (image_ != nullptr) {
        // Runs before the caller's viewport returns, because the image was taken in whole-screen
        // coordinates.
        platform::putImage(place_.x1, place_.y1, image_, platform::COPY_PUT);
        platform::farFree(image_);
        image_ = nullptr;
    } else if (repaint && place_.repaint != nullptr) {
        place_.repaint();
    }
    helpContext = helpContext_;
    platform::setViewport(viewport_.x1, viewport_.y1, viewport_.x2, viewport_.y2, viewport_.clip);
    inputEvent = event_;
}
