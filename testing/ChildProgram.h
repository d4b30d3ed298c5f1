// A program started by a test as a user or another program would start it: its arguments, this
// process's environment with some variables in place of their own, and its standard error in a
// file. A program still running when the object goes is killed.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class ChildProgram {
public:
    // arguments[0] is the program; environment holds VAR=VALUE entries.
    ChildProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                 const std::filesystem::path& errorFile = {});
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool Started() const { return pid > 0; }
    // The exit code (128 + the signal for a killed program) once it ended within the time.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);
    bool Running() { return Started() && !WaitForExit(std::chrono::milliseconds(0)); }

private:
    pid_t pid = 0;
    std::optional<int> exitCode;
};
