// The top information line: the song's file name, the unsaved-changes mark, the product title
// and the free memory and measure buffer figures.
#pragma once

#include <cstdint>

void drawTopLine();
// The mark after the file name: shown while the song has unsaved changes.
void showModifiedMark();
// The memory figures; with all cleared only the figures that changed are written (the main
// loop calls it on every idle turn).
void showMemory(bool all);
