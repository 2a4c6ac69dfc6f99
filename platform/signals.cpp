// Host signals: SIGINT is Ctrl+Break, SIGTERM and SIGHUP ask the program to shut down.
// The handlers only set the pump's request flags.
#include <signal.h>

#include <cstring>

#include "platform/events.h"
#include "platform/host/host_input.h"

namespace platform {
namespace {

void onBreakSignal(int) {
    hostRequestBreak();
}
void onQuitSignal(int) {
    hostRequestQuit(QuitReason::Terminated);
}

void install(int signalNumber, void (*handler)(int)) {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void installSignalHandlers() {
    install(SIGINT, onBreakSignal);
    install(SIGTERM, onQuitSignal);
    install(SIGHUP, onQuitSignal);
}

}  // namespace platform
