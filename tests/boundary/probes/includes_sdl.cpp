// A program file that reaches for the window library: must not compile.
#include <SDL.h>

int probeWindow() {
    return SDL_Init(0);
}
