# Host sound libraries of the virtual sound hardware (owned by the sound work).
# pkg-config, not FluidSynth's CMake package: that one insists on the fluidsynth command.
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
pkg_check_modules(ADPLUG REQUIRED IMPORTED_TARGET adplug)
find_package(ALSA REQUIRED)
list(APPEND KORVA_PLATFORM_LIBS PkgConfig::FLUIDSYNTH PkgConfig::ADPLUG ALSA::ALSA)
