// The checks the load and save commands run on a chosen file name before they touch the file.
#pragma once

// mode: "r..." reading, "w..." writing (asks before overwriting), "a..." appending (asks
// whether to clear the old file first). 1 when the caller may go on, 0 when not.
int checkFileAccess(const char* path, const char* mode);
