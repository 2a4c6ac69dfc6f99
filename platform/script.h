// Input scripts for headless (and window) runs: one command a line, '#' starts a comment.
//   key NAME          a key by name: a, Q, 7, +, Enter, Esc, Tab, Space, Backspace, Up, Down,
//                     Left, Right, Home, End, PgUp, PgDn, Ins, Del, F1..F10, with the
//                     prefixes Shift+, Ctrl+, Alt+
//   type TEXT         printable characters
//   hold MOD / release MOD      Shift, Ctrl, Alt
//   move X Y / press BUTTON X Y / release BUTTON X Y / click BUTTON X Y / dclick BUTTON X Y
//                     BUTTON is left, right or both
//   wait MS           let (virtual) time pass before the next command
//   snapshot FILE     PNG of page 0
//   midi HEX...       bytes arriving at the MIDI input as from a keyboard (midi 90 3C 64)
//   end               end the program through its normal shut-down
// When the script is used up without end and the program waits for input, the run ends
// through the normal shut-down after ten seconds of idle time.
#pragma once

#include <string>

namespace platform {

// Loads the script setting's file (KORVA_SCRIPT, machine_settings.h) when set. Returns false with a
// message on standard error for a bad script (line number and reason); the run then goes on without
// a script.
bool loadScriptFromEnvironment();
bool loadScript(const std::string& text, std::string& error);
bool scriptActive();
// Runs the commands that are due; called by the event pump.
void runScript();

// BIOS (character, scan code) of a key name such as "Alt+P"; false when unknown.
bool keyFromName(const std::string& name, unsigned char& character, unsigned char& scanCode);

}  // namespace platform
