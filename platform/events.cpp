// The event pump and the break and quit requests it turns into handler calls.
#include "platform/events.h"

#include <atomic>

#include "platform/display.h"
#include "platform/host/clock_internal.h"
#include "platform/host/events_internal.h"
#include "platform/host/host_input.h"
#include "platform/script.h"

namespace platform {
namespace {

// Set from signal handlers, so only lock-free atomics.
std::atomic<bool> breakRequested{false};
std::atomic<int> quitRequested{-1};  // a QuitReason, or -1
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void (*breakHandler)() = nullptr;
void (*quitHandler)(QuitReason) = nullptr;

bool pumping = false;

// The clock's waits pump through here (the clock itself lives below the display).
[[maybe_unused]] const bool pumpInstalled = (setClockEventPump(pumpEvents), true);
bool inBreakHandler = false;
bool inQuitHandler = false;
int requestsHeld = 0;

void runRequestedHandlers() {
    if (requestsHeld > 0) return;
    if (!inBreakHandler && breakRequested.exchange(false)) {
        if (breakHandler) {
            inBreakHandler = true;
            breakHandler();
            inBreakHandler = false;
        }
    }
    if (!inQuitHandler) {
        int reason = quitRequested.exchange(-1);
        if (reason >= 0 && quitHandler) {
            // The handler usually ends the program; when it returns (the user stayed), the
            // machine goes on.
            inQuitHandler = true;
            quitHandler(static_cast<QuitReason>(reason));
            inQuitHandler = false;
        }
    }
}

}  // namespace

void pumpEvents() {
    // Handlers and back ends may poll the keyboard or mouse themselves; such nested polls
    // see the state as it is without pumping again.
    if (pumping) return;
    pumping = true;
    displayPumpHostEvents();
    flushPendingHostKey();
    runScript();
    displayRefresh();
    pumping = false;
    runRequestedHandlers();
}

void setBreakHandler(void (*handler)()) {
    breakHandler = handler;
}

void setQuitHandler(void (*handler)(QuitReason reason)) {
    quitHandler = handler;
}

void holdRequests(bool hold) {
    requestsHeld += hold ? 1 : -1;
}

bool quitRequestWaiting() {
    return quitRequested.load() >= 0;
}

void hostRequestBreak() {
    breakRequested.store(true);
}

void hostRequestQuit(QuitReason reason) {
    quitRequested.store(static_cast<int>(reason));
}

}  // namespace platform
