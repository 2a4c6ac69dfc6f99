// Joins the on-line help, the hot-key list and the documentation command to the shell: the
// dialogs' Help buttons, "(?)Hot-Key" and F1.
#pragma once

void linkHelp();
void unlinkHelp();

namespace shellActions {
// "(?)Hot-Key": the Editor's hot keys in the text viewer.
void hotKeys();
// F1: the manual in KORVADOC.
void documentation();
}  // namespace shellActions
