/*
 * Decides whether a load or save may go on with a chosen path, asking through programHooks before
 * a file is replaced, cleared or made. The name and mode are checked first and the disk last. The
 * caller still has to open the file itself; the one lasting change made here is the deletion after
 * a Y to the clear question.
 */
#include "ui/file_access.h"

#include <string>

#include "core/hooks.h"
#include "platform/dos.h"
#include "ui/dos_name.h"

namespace {
constexpr const char* kInvalidName = "Filename is not valid. Hit <Enter>. ";
}  // namespace

int checkFileAccess(const char* path, const char* mode) {
    const DosPathParts parts = splitDosPath(path);
    if (parts.name.empty() && parts.extension.empty()) return 0;
    const std::string shown = parts.name + parts.extension;
    const char kind = mode != nullptr ? mode[0] : '\0';
    if (kind != 'r' && kind != 'w' && kind != 'a') return 0;
    if (!validDosName(path)) {
        programHooks.showMessage(kInvalidName);
        return 0;
    }
    if (kind == 'r') {
        platform::DosFile file;
        if (file.open(path, platform::DosFile::Mode::Read)) return 1;
        programHooks.showMessage(("File <" + shown + "> does not exist. Hit <Enter>.").c_str());
        return 0;
    }
    if (platform::dosFileExists(path)) {
        // askOkCancel gives 0 for OK, so the result is turned round into 1 for go on.
        if (kind == 'w')
            return programHooks.askOkCancel(
                       ("File <" + shown + "> already exists. Overwrite ? ").c_str()) == 0
                       ? 1
                       : 0;
        KeyResult answer;
        programHooks.promptBox(answer, ("Clear <" + shown + "> before save ? (Y/N): ").c_str(),
                               "YN\033");
        if (answer.code == 'Y') {
            platform::dosDelete(path);
            return 1;
        }
        // N keeps the old file for appending; Escape, the third key offered, cancels.
        return answer.code == 'N' ? 1 : 0;
    }
    {
        // Whether the file could be made, without making it (a replacement that is thrown
        // away leaves the folder, and a link that leads nowhere yet, as they were).
        platform::DosFile probe;
        if (!probe.open(path, platform::DosFile::Mode::Replace)) {
            programHooks.showMessage(kInvalidName);
            return 0;
        }
        probe.discard();
    }
    return programHooks.askOkCancel(("Save file <" + shown + "> ? ").c_str()) == 0 ? 1 : 0;
}
