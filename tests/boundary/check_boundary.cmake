set(program_folders core ui song views edit sound midi piano3d help shell)
set(forbidden
    "#include <SDL" "#include <alsa/" "#include <fluidsynth" "#include <adplug/"
    "#include <unistd.h>" "#include <sys/" "#include <fcntl.h>" "#include <dirent.h>"
    "#include <signal.h>" "#include <csignal>" "#include <ctime>" "#include <time.h>"
    "#include <fstream>" "#include <filesystem>" "#include <chrono>" "#include <thread>"
    "fopen(" "getenv(" "std::time(" "system(" "popen(" "std::thread"
    # The machine layer's own insides and the tests' stand-ins are not services.
    "#include \"platform/host/" "#include \"platform/test_doubles.h\"")
set(failures "")
foreach(folder IN LISTS program_folders)
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    # Tests may use the host to set up fixtures.
    if(source MATCHES "_test\\.cpp$" OR source MATCHES "_fuzz\\.cpp$")
      continue()
    endif()
    file(READ ${source} text)
    foreach(pattern IN LISTS forbidden)
      string(FIND "${text}" "${pattern}" at)
      if(NOT at EQUAL -1)
        list(APPEND failures "${source}: ${pattern}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n" report)
  message(FATAL_ERROR "Host calls outside platform/:\n${report}")
endif()
