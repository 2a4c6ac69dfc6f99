/*
 * Joins six buttons to their commands. Each instantiation of aroundEntryWindow is a plain function
 * without arguments that names its command at compile time, so it can serve as an action; the
 * WholeSongCommand inside lasts until the command returns.
 */
#include "shell/score_element_links.h"

#include "edit/score_element_dialogs.h"
#include "edit/signature_dialogs.h"
#include "shell/controls.h"
#include "shell/whole_song_command.h"

namespace {

template <void (*command)()>
void aroundEntryWindow() {
    WholeSongCommand wholeSong;
    command();
}

}  // namespace

void linkScoreElementCommands() {
    MainControls& c = *controls;
    c.chordItems[0].action = aroundEntryWindow<userLabelCommand>;
    c.chordItems[1].action = aroundEntryWindow<chordCreationCommand>;
    c.measureItems[0].action = aroundEntryWindow<keySignatureCommand>;
    c.measureItems[1].action = aroundEntryWindow<timeSignatureCommand>;
    c.measureItems[2].action = aroundEntryWindow<measureEndCommand>;
    c.measureItems[3].action = aroundEntryWindow<measureLyricsCommand>;
}
