/*
 * Runs a modal file chooser that browses by really changing the DOS drive and folder, so the lists
 * and paths follow the current directory. open() records the program's folder and moves to the
 * remembered one; run() then hands events to the name field, the two lists and the buttons until
 * an outcome is set. Focus moves by posting the target's hot key as a key event. close() remembers
 * the last folder and returns to the program's own, so it has to run on the way out once open()
 * has run.
 */
#include "ui/directory_dialog.h"

#include <cctype>
#include <cstring>
#include <string>

#include "core/far_list.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/surface.h"
#include "ui/dialog.h"
#include "ui/dialog_scope.h"
#include "ui/directory_dialog_list.h"
#include "ui/dos_name.h"
#include "ui/entry_field.h"
#include "ui/graphics.h"
#include "ui/input.h"

namespace {

constexpr int kLeft = 151, kTop = 60, kRight = 484, kBottom = 330;
constexpr int kPathX = 166, kPathY = 275, kInfoY = 286;
// At 8 pixels a character, 38 characters from x 166 end at 470, inside the right edge at 484.
constexpr std::size_t kPathChars = 38;
constexpr int kHelpContext = 11;

// Where the dialog was last left: drive (-1 for none yet) and folder below the root.
int rememberedDrive = -1;
// Kept in step with the working folder after each successful move, because help() comes back to
// this location.
std::string rememberedFolder;

struct Location {
    int drive = 0;
    std::string folder;  // without drive and leading backslash
};

// The program's working folder while a dialog is open.
const Location* openDialogHome = nullptr;

Location currentLocation() {
    Location here;
    here.drive = platform::dosGetDrive();
    char folder[80] = "";
    platform::dosGetCurrentDir(0, folder, sizeof folder);
    here.folder = folder;
    return here;
}

// The drive is set first because the folder path is relative to the current drive's root. A false
// result may leave the new drive selected, so callers that go on browsing change back themselves.
bool changeTo(const Location& place) {
    if (!platform::dosSetDrive(place.drive)) return false;
    return platform::dosChangeDir(("\\" + place.folder).c_str());
}

void remember(const Location& place) {
    rememberedDrive = place.drive;
    rememberedFolder = place.folder;
}

// Drive 2 with folder "SONGS" gives "C:\SONGS\". An empty folder gives "C:\", where the check on
// the last character avoids a second backslash.
std::string folderText(const Location& place) {
    std::string text = std::string(1, static_cast<char>('A' + place.drive)) + ":\\" + place.folder;
    if (text.back() != '\\') text += '\\';
    return text;
}

void showSystemError() {
    programHooks.showMessage(dosErrorText(platform::dosLastError()));
}

std::string upperCase(std::string text) {
    // The cast to unsigned char matters for characters above 127, since toupper is undefined for
    // other negative values.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Other means no control yet: as a pending target it stands for no request, and Tab from it goes
// to the name field.
enum class Focus { Name, Files, Folders, Other };

class DirectoryDialog {
  public:
    DirectoryDialog(int mode, const char* title, TextString& pattern, TextString& path)
        : mode_(mode),
          title_(title),
          pattern_(pattern),
          path_(path),
          nameField_({.bounds = {166, 95, 466, 120},
                      .label = "Name ",
                      .key = 'N',
                      .underline = 0,
                      .maxLength = 27}),
          fileLabel_({.bounds = {166, 125, 198, 140},
                      .caption = "File",
                      .bevel = 0,
                      .key = 'F',
                      .underline = 0}),
          folderLabel_({.bounds = {342, 125, 414, 140},
                        .caption = "Directory",
                        .bevel = 0,
                        .key = 'D',
                        .underline = 0}),
          files_(166, 145, 306, 265, kPathX, kInfoY),
          folders_(342, 145, 452, 265, kPathX, kInfoY),
          // Invisible: a click anywhere on a list or its bar gives that list the focus.
          fileArea_({.bounds = {166, 145, 323, 265}, .bevel = 0}),
          folderArea_({.bounds = {342, 145, 469, 265}, .bevel = 0}) {
        nameField_.clickValue = kKeyEscape;
        // run() reads lastResult 3 from this field as a request to move the focus on, the same
        // number the lists return for it.
        nameField_.exitKey3 = kKeyTab;
    }

    int run();

  private:
    void open();
    void close();
    void refill();
    void drawPathLine();
    void drawControls();
    // The typed name: 0 ends the dialog, 1 goes on.
    int interpretName();
    void runFolders();
    void help();
    Focus nextFocus(Focus from) const;
    void requestFocus(Focus target);

    int mode_;
    const char* title_;
    TextString& pattern_;
    TextString& path_;
    TextField nameField_;
    PushButton fileLabel_, folderLabel_;
    DirectoryList files_, folders_;
    KeyButton fileArea_, folderArea_;
    Location program_;
    // Points at the scope on run()'s stack, so it is valid only while run() is active.
    DialogScope* scope_ = nullptr;
    // The chosen full path; it reaches the caller's path only when the dialog ends with outcome 0.
    std::string result_;
    Focus focus_ = Focus::Other;
    // The control to activate on the next turn of the loop in run(), ahead of waiting for real
    // input.
    Focus pending_ = Focus::Other;
};

void DirectoryDialog::open() {
    dialogFrame(kLeft, kTop, kRight, kBottom, title_, true, true, true);

    // Recorded before the first folder change, since this is what close() and help() return to.
    program_ = currentLocation();
    openDialogHome = &program_;
    if (rememberedDrive >= 0 && platform::dosDriveExists(rememberedDrive)) {
        if (!changeTo(Location{rememberedDrive, rememberedFolder})) {
            showSystemError();
            // The failed move may have switched the drive already, so the program's folder is set
            // again and becomes the remembered one.
            changeTo(program_);
            remember(currentLocation());
        }
    } else {
        remember(program_);
    }
    if (isSaveMode(mode_)) {
        const std::string current = path_.text();
        const std::size_t slash = current.rfind('\\');
        // Only the part after the last backslash is shown: "C:\SONGS\A.PNO" gives "A.PNO", and a
        // name without a backslash is taken whole.
        nameField_.value = current.substr(slash == std::string::npos ? 0 : slash + 1).c_str();
    } else {
        nameField_.value = pattern_;
    }
    refill();
    drawControls();
}

void DirectoryDialog::refill() {
    files_.fill(pattern_.text(), false);
    folders_.fill("*.*", true);
    // If an allocation failed, both lists are emptied rather than one being shown in part; callers
    // then see counts of zero and send the focus to the name field.
    if (farAllocFailed != 0) {
        programHooks.releaseMemory();
        files_.clear();
        folders_.clear();
    }
}

void DirectoryDialog::drawPathLine() {
    std::string line = folderText(currentLocation()) + pattern_.text();
    if (line.size() > kPathChars) line.resize(kPathChars);
    // Blanks over the full width wipe the previous path, which may have been longer than the new
    // one.
    drawText(kPathX, kPathY, std::string(kPathChars, ' ').c_str(), 0, 7, false);
    drawText(kPathX, kPathY, line.c_str(), 0, 7, false);
}

void DirectoryDialog::drawControls() {
    nameField_.draw();
    fileLabel_.draw();
    folderLabel_.draw();
    files_.draw(false);
    folders_.draw(false);
    drawPathLine();
    files_.clearInfo();
}

void DirectoryDialog::close() {
    // Has to come before the change back, or the program's folder would be remembered instead of
    // the one browsed to.
    remember(currentLocation());
    // program_ goes away with the dialog object, so the global pointer must not outlive it.
    openDialogHome = nullptr;
    if (!changeTo(program_)) showSystemError();
    files_.clear();
    folders_.clear();
}

// The order is name, files, folders and back to name, passing over empty lists. With no files but
// some folders, Tab alternates between the name field and the folders.
Focus DirectoryDialog::nextFocus(Focus from) const {
    switch (from) {
        case Focus::Files:
            return folders_.count() > 0 ? Focus::Folders : Focus::Name;
        case Focus::Name:
            if (files_.count() > 0) return Focus::Files;
            return folders_.count() > 0 ? Focus::Folders : Focus::Name;
        default:
            return Focus::Name;
    }
}

// A focus change works as the target's hot key would, without waiting for an event.
void DirectoryDialog::requestFocus(Focus target) {
    pending_ = target;
}

// Applies drive, folder and name in that order. A failed move, a folder or a wildcard keeps the
// dialog open with 1; a plain file name sets result_ and returns 0.
int DirectoryDialog::interpretName() {
    std::string typed = upperCase(nameField_.value.text());
    // With the trailing backslash, ".." is split off as a folder rather than a file name.
    if (typed == "..") typed = "..\\";
    const DosPathParts parts = splitDosPath(typed);
    const Location before = currentLocation();
    bool reached = true;
    if (!parts.drive.empty()) {
        // Drives count from 0 for A, so "C:" gives 2; the text is already upper case here.
        const int drive = parts.drive[0] - 'A';
        reached = platform::dosDriveExists(drive) && platform::dosSetDrive(drive);
    }
    if (reached && !parts.directory.empty()) {
        std::string folder = parts.directory;
        // DOS refuses a folder path ending in a backslash, so "\SONGS\" becomes "\SONGS", while
        // the root "\" has to keep its only character.
        if (folder.size() > 1 && folder.back() == '\\') folder.pop_back();
        reached = platform::dosChangeDir(folder.c_str());
    }
    if (!reached) {
        // The drive may have changed before the folder failed, so both go back to where they were.
        changeTo(before);
        nameField_.value = pattern_;
        nameField_.draw();
        requestFocus(Focus::Name);
        return 1;
    }
    std::string name = parts.name + parts.extension;
    // A name without wildcards is first tried as a folder, so typing "SONGS" enters a folder of
    // that name; only if that fails is it taken as a file.
    if (!name.empty() && !hasWildcards(name) && platform::dosChangeDir(name.c_str())) name.clear();
    if (name.empty() || hasWildcards(name)) {
        // pattern_ refers to the caller's string, so a typed wildcard is still there for the next
        // call, even after Cancel.
        if (!name.empty()) pattern_ = name.c_str();
        remember(currentLocation());
        refill();
        files_.draw(false);
        folders_.draw(false);
        drawPathLine();
        if (name.empty()) {
            std::string shown = folderText(currentLocation()) + pattern_.text();
            nameField_.value = shown.c_str();
        } else {
            nameField_.value = pattern_;
        }
        nameField_.draw();
        requestFocus(files_.count() > 0 ? Focus::Files : Focus::Name);
        return 1;
    }
    result_ = folderText(currentLocation()) + name;
    // In mode 5, "TUNE" typed in C:\SONGS gives "C:\SONGS\TUNE.MID", while "TUNE.XYZ" keeps its
    // own extension.
    if (parts.extension.empty()) result_ += defaultExtension(mode_);
    flashButton(okButton);
    return 0;
}

// Picking a folder (outcome 0) changes into it, lists it and stays in the folder list, so several
// levels can be walked in a row. Another outcome leaves the list, and 3 also passes the focus on.
void DirectoryDialog::runFolders() {
    focus_ = Focus::Folders;
    folderLabel_.pressed = 1;
    folderLabel_.draw();
    int outcome;
    while ((outcome = folders_.run()) == 0) {
        const FileEntry* chosen = folders_.selected();
        if (chosen == nullptr || !platform::dosChangeDir(chosen->name.text())) {
            showSystemError();
        } else {
            // Only a successful change is remembered; after a failure the lists are read again
            // from the folder still current.
            remember(currentLocation());
        }
        refill();
        files_.draw(false);
        folders_.draw(false);
        drawPathLine();
    }
    folderLabel_.pressed = 0;
    folderLabel_.draw();
    folders_.draw(false);
    files_.clearInfo();
    if (outcome == 3) requestFocus(nextFocus(Focus::Folders));
}

void DirectoryDialog::help() {
    // The help viewer runs with the program's own folder current, and the browsed folder is set
    // again afterwards.
    changeTo(program_);
    scope_->showHelp();
    if (!changeTo(Location{rememberedDrive, rememberedFolder})) {
        showSystemError();
        changeTo(program_);
        // If the browsed folder can't be reached again, for instance after a disk change, browsing
        // restarts in the program's folder and the lists are rebuilt to match.
        remember(program_);
        refill();
        drawControls();
    }
}

int DirectoryDialog::run() {
    // Checked before the screen is saved or a folder changed, so this early return needs no
    // close().
    if (!files_.allocated() || !folders_.allocated()) {
        programHooks.releaseMemory();
        programHooks.showMessage(kNotEnoughMemory);
        return 1;
    }
    // An empty caption shows that the prototypes haven't been built yet; dialogFrame() draws them
    // as they are.
    if (okButton.text.length() == 0) buildDialogButtons();
    DialogScope scope(
        {.x1 = kLeft, .y1 = kTop, .x2 = kRight, .y2 = kBottom, .helpContext = kHelpContext});
    scope_ = &scope;
    open();
    if (isSaveMode(mode_) || files_.count() == 0)
        requestFocus(Focus::Name);
    else
        requestFocus(Focus::Files);
    int outcome = -1;
    while (outcome < 0) {
        // A requested focus becomes the hot key given to that control in the constructor, so the
        // dispatch calls below treat it like a typed key. The request is cleared first, leaving
        // the handler free to make a new one.
        if (pending_ != Focus::Other) {
            const char key = pending_ == Focus::Name ? 'N' : pending_ == Focus::Files ? 'F' : 'D';
            pending_ = Focus::Other;
            setKeyEvent(kKeyCharacter, key);
        } else {
            waitEvent();
        }
        // Handles Tab while no control is being edited; during editing or list browsing, result 3
        // serves the same purpose.
        if (isKeyEvent(kKeyCharacter, kKeyTab)) {
            requestFocus(nextFocus(focus_));
            continue;
        }
        if (dispatch(nameField_) != 0) {
            focus_ = Focus::Name;
            if (nameField_.lastResult == 0) {
                // Result 0 means the name was entered; interpretName() may still keep the dialog
                // open, for example after a folder change.
                if (interpretName() == 0) outcome = 0;
            } else if (nameField_.lastResult == 3) {
                requestFocus(nextFocus(Focus::Name));
            }
            continue;
        }
        // The label answers to the hot key F, and the invisible area to clicks on the list; both
        // lead into the list's own event loop.
        if (dispatch(fileLabel_) != 0 || dispatch(fileArea_) != 0) {
            focus_ = Focus::Files;
            fileLabel_.pressed = 1;
            fileLabel_.draw();
            const int listed = files_.run();
            fileLabel_.pressed = 0;
            fileLabel_.draw();
            files_.draw(false);
            if (listed == 0 && files_.selected() != nullptr) {
                // The path is built while the listed folder is still current, because close()
                // changes back to the program's folder.
                result_ = folderText(currentLocation()) + files_.selected()->name.text();
                outcome = 0;
            } else {
                // Leaving without a choice clears the info line; 3 moves the focus on, and other
                // results return to waiting.
                files_.clearInfo();
                if (listed == 3) requestFocus(nextFocus(Focus::Files));
            }
            continue;
        }
        if (dispatch(folderLabel_) != 0 || dispatch(folderArea_) != 0) {
            runFolders();
            continue;
        }
        if (dispatch(okButton) != 0) {
            if (!result_.empty()) outcome = 0;
            continue;
        }
        if (dispatch(cancelButton) != 0) {
            outcome = 1;
            continue;
        }
        if (dispatch(helpButton) != 0) help();
    }
    // On Cancel the caller's path stays as it was.
    if (outcome == 0) path_ = result_.c_str();
    close();
    return outcome;
}

}  // namespace

bool isSaveMode(int mode) {
    return mode == 3 || mode == 5 || mode == 7 || mode == 9;
}

const char* defaultExtension(int mode) {
    if (mode == 4 || mode == 5) return ".MID";
    if (mode == 6 || mode == 7) return ".BUF";
    if (mode == 8 || mode == 9) return ".LRC";
    return ".PNO";
}

void restoreProgramFolder() {
    // The pointer is set only between open() and close(), so a call with no dialog open does
    // nothing.
    if (openDialogHome != nullptr) changeTo(*openDialogHome);
}

void forgetDialogLocation() {
    // A negative drive makes open() skip the move and start from the program's current folder.
    rememberedDrive = -1;
    rememberedFolder.clear();
}

int chooseFile(int mode, const char* title, TextString& pattern, TextString& path) {
    DirectoryDialog dialog(mode, title, pattern, path);
    return dialog.run();
}
