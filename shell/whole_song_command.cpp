/*
 * Counts the guards alive at once: the one that finds the count at 0 closes the window, and its
 * destructor reopens it.
 */
#include "shell/whole_song_command.h"

EntryWindowHooks entryWindowHooks;

namespace {

int openGuards = 0;

}  // namespace

WholeSongCommand::WholeSongCommand() : outermost_(openGuards++ == 0) {
    if (outermost_ && entryWindowHooks.closeWithCommit != nullptr)
        reopen_ = entryWindowHooks.closeWithCommit();
}

WholeSongCommand::~WholeSongCommand() {
    --openGuards;
    if (reopen_ && entryWindowHooks.reopen != nullptr) entryWindowHooks.reopen();
}
