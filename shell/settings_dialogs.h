// The settings and information dialogs of the function-key bar: Song Settings (F5), Global
// Settings (F6), Song Statistics (F4) and Available Memory (Ctrl+F3).
#pragma once

#include <cstddef>

struct Measure;

constexpr const char* kStatisticsFile = "KORVA$$1.TMP";
constexpr const char* kInstrumentFile = "GENMIDI.TXT";

// One line of the statistics file for the measure numbered from 1: 36 characters and a line
// feed, with a terminating zero (line holds at least 38 bytes).
void statisticsLine(const Measure& measure, int number, char* line);

// Edits the song's settings and text mode; 0 for OK, 1 for Cancel (all put back).
int songSettingsDialog();
// Edits the global settings, which take effect as they are typed; 0 for OK, 1 for Cancel.
int globalSettingsDialog();
// The table of measures; OK or a double click makes the chosen measure current.
void songStatisticsDialog();
void availableMemoryDialog();

namespace shellActions {
void songStatistics();
void songSettings();
void globalSettings();
void availableMemory();
}  // namespace shellActions
