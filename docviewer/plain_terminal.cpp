#include "docviewer/plain_terminal.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace korvadoc {

bool haveTerminal() {
    return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

int printAndWaitKey(const char* message) {
    std::fputs(message, stdout);
    std::fflush(stdout);

    termios saved;
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return 0;
    termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);

    unsigned char byte = 0;
    int code = 0;
    if (read(STDIN_FILENO, &byte, 1) == 1) code = byte;
    // A key that sends a sequence (arrows, function keys) starts with Esc and has no character.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    unsigned char rest[16];
    bool sequence = false;
    while (read(STDIN_FILENO, rest, sizeof rest) > 0) sequence = true;
    if (code == 27 && sequence) code = 0;
    // Bytes of a UTF-8 character: the PC keyboard has no such key code.
    if (code >= 0x80) code = 0;

    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return code;
}

}  // namespace korvadoc
