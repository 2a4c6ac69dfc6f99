#include "platform/host/audio/sdl_sink.h"

#include <SDL.h>

#include "platform/host/audio/mixer.h"
#include "platform/host/midi_host/alsa_midi.h"

namespace platform {
namespace {

SDL_AudioDeviceID device = 0;

void pull(void*, Uint8* stream, int bytes) {
    mixerRender(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

}  // namespace

bool openSdlAudio(int rate) {
    if (device != 0) return true;
    quietAlsaErrors();
    // SIGINT and SIGTERM are the machine's own (break and quit), never SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    // 5.8 ms: a block must be rendered within the output latency (15 ms by default) of the
    // events it holds, with room for the callback's own jitter.
    want.samples = 256;
    want.callback = pull;
    SDL_AudioSpec have{};
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0 || have.freq != rate || have.format != AUDIO_S16SYS || have.channels != 2) {
        if (device != 0) SDL_CloseAudioDevice(device);
        device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void closeSdlAudio() {
    if (device == 0) return;
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform
