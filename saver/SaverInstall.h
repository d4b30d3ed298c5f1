// Where the screen saver is installed, and the companion service program it keeps running.
#pragma once

#include <string>

// The registry value "InstallPath" of the product key, else the program's own folder.
std::string GetInstallDir();
// A string value of the product key under HKEY_LOCAL_MACHINE, or "" when it cannot be read.
std::string ReadRegistryString(const std::string& valueName);
// True only when the service control manager reports the companion service running.
bool IsServiceRunning();
// Starts the companion service program from the install folder unless the service runs.
void StartServiceProgram(const std::string& installDir);
