// The on-line help: the topic of the open dialog's help context from "KORVA.HLP", and the
// Editor's hot-key list "HOTKEY.HLP", both shown in the text viewer.
//
// KORVA.HLP is plain text. A topic is any run of lines ending with a line that begins with
// "<** END **>". After a line beginning with "<** INDEX **>", line n holds, as a number at its
// start, the line (from 1) where the topic of help context n begins; context 0, and a context
// without an index line, shows the topic at line 1.
#pragma once

#include <cstdint>

namespace platform {
class DosFile;
}

constexpr const char* kHelpFile = "KORVA.HLP";
constexpr const char* kHotKeyFile = "HOTKEY.HLP";
constexpr const char* kHelpTopicFile = "KORVA$$3.TMP";
constexpr const char* kHelpScreenFile = "KORVA$$2.TMP";

// The line (from 1) where the topic of the context begins; reads the file from where it
// stands.
int32_t findHelpTopic(platform::DosFile& help, int context);
// Copies the context's topic from the help file (rewound first) to the work file: from its
// first line through the next line beginning with "<** END **>", or to the end of the file.
// False when the work file could not be written.
bool extractHelpTopic(platform::DosFile& help, platform::DosFile& topic, int context);

// Shows the topic of helpContext. savedScreen is a far block holding the screen under the
// calling dialog (or null) of size bytes: it is kept on disk while the help is open, and the
// block returned (a new one with the same bytes, or null when it could not be read back)
// replaces it. Without KORVA.HLP: "Cannot open On-line help file", the block given back.
void* showHelp(void* savedScreen, uint16_t size);

// HOTKEY.HLP under the title "Editor Hot-Keys". The caller hides the entry cursor around it.
void showHotKeys();
