// Audio to the sound card through SDL, pulling from the mixer in blocks of about 6 ms.
#pragma once

namespace platform {

bool openSdlAudio(int rate);
void closeSdlAudio();

}  // namespace platform
