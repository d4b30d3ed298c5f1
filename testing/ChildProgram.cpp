/*
 * Spawns a program and tracks it by process id until it has been reaped. The constructor builds
 * the argument and environment arrays and leaves pid at 0 when nothing was started; WaitForExit
 * polls and stores the exit code. A stored code means the id was already reaped, so neither the
 * wait nor the destructor uses that id again.
 */
#include "ChildProgram.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

// This process's variables, each of the given ones in place of its own of the same name.
std::vector<std::string> Environment(const std::vector<std::string>& given)
{
    std::vector<std::string> variables = given;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        // The name keeps its '=', so a given A=1 replaces A=2 but leaves AB=3 alone.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        if (std::none_of(given.begin(), given.end(), [&](const std::string& g) { return g.rfind(name, 0) == 0; }))
            variables.push_back(entry);
    }
    return variables;
}

// The pointers lead into the strings' own storage, so words must outlive them unchanged. The
// closing null marks the end of the array for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    for (auto& word : words)
        pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ChildProgram::ChildProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                           const std::filesystem::path& errorFile)
{
    std::vector<std::string> words = arguments;
    std::vector<std::string> variables = Environment(environment);
    std::vector<char*> argv = Pointers(words);
    std::vector<char*> envp = Pointers(variables);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errorFile.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // posix_spawn takes argv[0] as a path and does not search PATH. A failed spawn may leave pid
    // unspecified, hence the reset to 0.
    if (words.empty() || posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProgram::~ChildProgram()
{
    if (Started() && !exitCode) {
        kill(pid, SIGKILL);
        // Reaps the killed child, which would otherwise stay a zombie.
        waitpid(pid, nullptr, 0);
    }
}

std::optional<int> ChildProgram::WaitForExit(std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (Started() && !exitCode) {
        int status = 0;
        // The status is checked before the deadline, so a limit of 0 still polls once, which
        // Running relies on. A child ended by SIGKILL (9) gives 137.
        if (waitpid(pid, &status, WNOHANG) == pid)
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        else if (std::chrono::steady_clock::now() >= end)
            break;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return exitCode;
}
