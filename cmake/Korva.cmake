# Helpers shared by every folder.

# Environment every test runs in: no display, no sound card, no MIDI hardware, UTC for the file
# times that dialogs show. Leak detection is on: the machine's program-lifetime objects
# (`static X* x = new X`) stay reachable from their static pointers, so they are not leaks.
set(KORVA_TEST_ENV
    "SDL_VIDEODRIVER=dummy"
    "SDL_AUDIODRIVER=dummy"
    "KORVA_VIDEO=headless"
    "KORVA_AUDIO=none"
    "KORVA_MIDI=none"
    "KORVA_CLOCK=virtual"
    "KORVA_SHARE_DIR=${KORVA_SHARE_DIR}"
    "KORVA_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
    "KORVA_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    "TZ=UTC"
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
    "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

# korva_tests_wanted(OUT): whether the current folder's tests are built (KORVA_TEST_PARTS).
function(korva_tests_wanted out)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" folder "${folder}")
  if(KORVA_TEST_PARTS STREQUAL "all" OR folder IN_LIST KORVA_TEST_PARTS)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# korva_library(NAME SOURCES ... [DEPS ...] [PRIVATE_DEPS ...]): one library per subsystem
# folder. PRIVATE_DEPS are linked but lend the library's users none of their headers.
function(korva_library name)
  cmake_parse_arguments(K "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${K_SOURCES})
  # Compiled sixteen files at a time, as the tests are: most of a file's compile time goes on the
  # headers it shares with its neighbours. So no two files of a library may keep helpers of the
  # same name in their anonymous namespaces; a shared helper belongs in a header anyway.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${K_DEPS})
  if(K_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${K_PRIVATE_DEPS})
  endif()
endfunction()

# korva_program_code(TARGET): the program's own code stands on the machine layer alone. Every
# source gets cmake/forbidden.h first, so that a host call (files, environment, clock, console,
# threads) fails to compile; tests, fuzz targets and benchmarks are separate targets and may.
function(korva_program_code target)
  target_compile_options(${target} PRIVATE -include ${CMAKE_SOURCE_DIR}/cmake/forbidden.h)
endfunction()

# korva_tests(NAME SOURCES ... [DEPS ...] [PROPERTIES name value ...]): a GoogleTest program
# beside the folder's code; the PROPERTIES are set on each of its tests.
function(korva_tests name)
  cmake_parse_arguments(K "" "" "SOURCES;DEPS;PROPERTIES" ${ARGN})
  korva_tests_wanted(wanted)
  if(NOT wanted)
    return()
  endif()
  add_executable(${name} ${K_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${K_DEPS} GTest::gtest_main GTest::gmock)
  # The test environment goes through env(1): a list in the ENVIRONMENT property of discovered
  # tests would keep only its first entry.
  # The test framework's headers cost more to compile than most test files themselves: a test
  # program's files are compiled together, sixteen at a time. Each test file keeps its helpers in
  # a namespace named after it, so that files compiled together do not clash.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KORVA_TEST_BIN_DIR}
                                           CROSSCOMPILING_EMULATOR "env;${KORVA_TEST_ENV}"
                                           UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  set(properties "")
  if(K_PROPERTIES)
    set(properties PROPERTIES ${K_PROPERTIES})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${CMAKE_BINARY_DIR} ${properties})
endfunction()

# korva_benchmark(NAME SOURCES ... [DEPS ...]): a Google Benchmark program in build/bench/.
function(korva_benchmark name)
  if(NOT KORVA_BENCH)
    return()
  endif()
  cmake_parse_arguments(K "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${K_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${K_DEPS} benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# korva_folder(NAME [PROGRAM] [DEPS ...] [PRIVATE_DEPS ...] [TEST_DEPS ...] [EXCLUDE ...]): the
# library of one subsystem folder made of every .cpp in it (and in its subfolders) except tests
# (*_test.cpp), fuzz targets (*_fuzz.cpp), program entry points (*_main.cpp) and the EXCLUDE
# files (built into another library); its tests are every *_test.cpp, built into NAME_tests.
# PROGRAM marks a folder of the program's own code (see korva_program_code).
function(korva_folder name)
  cmake_parse_arguments(K "PROGRAM" "" "DEPS;PRIVATE_DEPS;TEST_DEPS;EXCLUDE;TEST_PROPERTIES" ${ARGN})
  file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(K_EXCLUDE)
    list(REMOVE_ITEM all_sources ${K_EXCLUDE})
  endif()
  set(lib_sources "")
  set(test_sources "")
  foreach(src IN LISTS all_sources)
    if(src MATCHES "_test\\.cpp$")
      list(APPEND test_sources ${src})
    elseif(src MATCHES "_fuzz\\.cpp$" OR src MATCHES "_main\\.cpp$")
      # built by their own rules
    else()
      list(APPEND lib_sources ${src})
    endif()
  endforeach()
  if(lib_sources)
    korva_library(${name} SOURCES ${lib_sources} DEPS ${K_DEPS} PRIVATE_DEPS ${K_PRIVATE_DEPS})
    if(K_PROGRAM)
      korva_program_code(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${K_DEPS})
  endif()
  if(test_sources)
    korva_tests(${name}_tests SOURCES ${test_sources} DEPS ${name} ${K_TEST_DEPS}
                PROPERTIES ${K_TEST_PROPERTIES})
  endif()
endfunction()

# Adds every subfolder that has a CMakeLists.txt (tools/, data/, bench/, tests/).
function(korva_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# korva_fuzz(NAME SOURCES ... DEPS ... CORPUS dir...): a libFuzzer target. With KORVA_FUZZ on
# (clang) it is a real fuzzer in build/fuzz/; otherwise it is built with a small driver that
# replays every file of the CORPUS folders (kept crash inputs and seeds) as a test.
function(korva_fuzz name)
  cmake_parse_arguments(K "" "" "SOURCES;DEPS;CORPUS" ${ARGN})
  korva_tests_wanted(wanted)
  if(NOT KORVA_FUZZ AND NOT wanted)
    return()
  endif()
  if(KORVA_FUZZ)
    add_executable(${name} ${K_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  else()
    add_executable(${name} ${K_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/fuzz_replay_main.cpp)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KORVA_TEST_BIN_DIR})
    add_test(NAME ${name}_replay COMMAND ${name} ${K_CORPUS})
    set_tests_properties(${name}_replay PROPERTIES ENVIRONMENT "${KORVA_TEST_ENV}")
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${K_DEPS})
endfunction()
