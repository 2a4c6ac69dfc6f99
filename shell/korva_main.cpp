/*
 * Passes the command line on to runProgram, which does the work.
 */
#include "shell/startup.h"

int main(int argc, char** argv) {
    runProgram(argc, argv);
}
