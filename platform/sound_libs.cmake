# Host sound libraries of the virtual sound hardware (owned by the sound work).
find_package(FluidSynth CONFIG REQUIRED)
pkg_check_modules(ADPLUG REQUIRED IMPORTED_TARGET adplug)
find_package(ALSA REQUIRED)
list(APPEND KORVA_PLATFORM_LIBS FluidSynth::libfluidsynth PkgConfig::ADPLUG ALSA::ALSA)
