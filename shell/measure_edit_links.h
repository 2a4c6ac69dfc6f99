// The measure box's "Edit" and the Ctrl bar's marker keys joined to the measure editing
// commands; Shift and Quantize run the MIDI folder's commands.
#pragma once

void linkMeasureEditing();
