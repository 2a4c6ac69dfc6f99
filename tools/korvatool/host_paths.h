// Host paths given on korvatool's command line, as the program's DOS layer names them.
#pragma once

#include <string>

// Writes "korvatool: FILE: REASON" to standard error; returns the failure exit status.
int reportFailure(const std::string& file, const std::string& reason);

// The DOS path of an existing host file; false (with a reason) when the DOS view cannot reach it.
bool dosPathOfExisting(const std::string& hostPath, std::string& dosPath, std::string& error);

// Where to write a host file through the DOS layer. The DOS name may differ from the host name
// (case, long names): finishOutput then gives the written file its requested host name.
struct OutputPath {
    std::string hostPath;  // absolute, as requested
    std::string dosPath;
};
bool dosPathForOutput(const std::string& hostPath, OutputPath& output, std::string& error);
bool finishOutput(const OutputPath& output, std::string& error);
