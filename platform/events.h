// The event pump: the one place where host events (window, signals, input script) enter the
// machine. Keyboard, mouse and clock polls call it, so the program's busy-wait loops see keys,
// clicks and time move as on a real PC.
#pragma once

namespace platform {

enum class QuitReason { WindowClosed, Terminated, ScriptEnded, ScriptIdle };

// Reads pending host events into the key buffer and the mouse state, runs due script
// commands, refreshes the window. Cheap when nothing is pending.
void pumpEvents();

// Ctrl+Break (and Ctrl+C, SIGINT): calls the handler from the main thread at the next pump.
void setBreakHandler(void (*handler)());
// Window closed, SIGTERM/SIGHUP, or an input script that ended: calls the handler from the
// main thread at the next pump. Without a handler the request is ignored.
void setQuitHandler(void (*handler)(QuitReason reason));

// While held (holds nest), break and quit requests wait instead of reaching their handlers: for
// a command that must not be cut short, such as one that has the song on disk meanwhile. The
// text mode holds them too, and hangs up its child on a quit.
void holdRequests(bool hold);

// Installs SIGINT, SIGTERM and SIGHUP handlers that turn into the requests above.
void installSignalHandlers();

}  // namespace platform
