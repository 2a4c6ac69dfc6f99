// Forced first into every source file of the program's own libraries (korva_program_code in
// cmake/Korva.cmake): the host's files, environment, clock, console, child processes and
// threads belong to the machine layer. A call of one of these names fails to compile with a
// name that says which service to use instead. Tests, fuzz targets and benchmarks are built as
// targets of their own and may use the host to set up their fixtures.
#pragma once

// The standard headers that declare these names come first, so that their declarations stand
// untouched when a source file includes them again below this header.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

// Files: platform::DosFile (dos.h).
#define fopen(...) FORBIDDEN_fopen_use_platform_DosFile
#define freopen(...) FORBIDDEN_freopen_use_platform_DosFile
#define fclose(...) FORBIDDEN_fclose_use_platform_DosFile
#define fread(...) FORBIDDEN_fread_use_platform_DosFile
#define fwrite(...) FORBIDDEN_fwrite_use_platform_DosFile
#define fgets(...) FORBIDDEN_fgets_use_platform_DosFile
#define fputs(...) FORBIDDEN_fputs_use_platform_DosFile
#define fflush(...) FORBIDDEN_fflush_use_platform_DosFile_or_dosWriteConsole
#define tmpfile(...) FORBIDDEN_tmpfile_use_platform_DosFile
// The console: platform::dosWriteConsole and dosWriteError (dos.h).
#define printf(...) FORBIDDEN_printf_use_platform_dosWriteConsole
#define fprintf(...) FORBIDDEN_fprintf_use_platform_dosWriteConsole
#define vprintf(...) FORBIDDEN_vprintf_use_platform_dosWriteConsole
#define vfprintf(...) FORBIDDEN_vfprintf_use_platform_dosWriteConsole
#define puts(...) FORBIDDEN_puts_use_platform_dosWriteConsole
#define perror(...) FORBIDDEN_perror_use_platform_dosWriteError
// The environment: platform::dosGetEnv (dos.h).
#define getenv(...) FORBIDDEN_getenv_use_platform_dosGetEnv
#define setenv(...) FORBIDDEN_setenv_the_environment_is_the_machines
#define putenv(...) FORBIDDEN_putenv_the_environment_is_the_machines
// Child programs and the end of the program: platform::dosSpawn and dosExit (dos.h).
#define system(...) FORBIDDEN_system_use_platform_dosSpawn
#define popen(...) FORBIDDEN_popen_use_platform_dosSpawn
#define exit(...) FORBIDDEN_exit_use_platform_dosExit
#define _Exit(...) FORBIDDEN_Exit_use_platform_dosExit
#define quick_exit(...) FORBIDDEN_quick_exit_use_platform_dosExit
// Time: platform::dosNow, dosCalendarTime (dos.h), biosTicks, clockMicros (clock.h).
#define time(...) FORBIDDEN_time_use_platform_dosCalendarTime
// Threads: handlers run on the machine's interrupts (machine.h), waits go through the clock.
#define thread FORBIDDEN_thread_use_the_machines_interrupts
