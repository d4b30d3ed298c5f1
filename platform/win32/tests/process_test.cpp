/*
 * Starts a small probe program and checks what the Win32 process, module and named-mutex calls
 * report about it and about the test program itself. Start launches the probe with a command line,
 * Started closes the two handles it gets, and ExitCodeOf wraps start, wait and exit code in one
 * step. The probe's exit code or a file it writes carries its findings back. The mutex tests need
 * this second process because they check that a name is seen across processes.
 */
#include "test_folder.h"

#include <platform/win32.h>

#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

struct Started {
    BOOL ok = FALSE;
    PROCESS_INFORMATION info{};
    ~Started()
    {
        // After a failed start there are no handles to close.
        if (ok) {
            CloseHandle(info.hProcess);
            CloseHandle(info.hThread);
        }
    }
};

// Starts the probe program the way the system starts its programs.
void Start(Started& started, std::string commandLine, const char* application = PROBE_PATH)
{
    STARTUPINFOA startup{};
    startup.cb = 68;
    // CreateProcessA takes a writable command line, hence the string passed by value. The
    // application argument picks the file to run, and the word "probe" in the command line is just
    // argv[0].
    started.ok = CreateProcessA(application, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                &startup, &started.info);
}

DWORD ExitCodeOf(const char* commandLine)
{
    Started started;
    Start(started, commandLine);
    // 0xDEAD stands for a program that did not start or did not end within ten seconds. It lies
    // above 255, the highest exit code a program can return on the host.
    if (!started.ok || WaitForSingleObject(started.info.hProcess, 10000) != WAIT_OBJECT_0)
        return 0xDEAD;
    DWORD code = 0xDEAD;
    GetExitCodeProcess(started.info.hProcess, &code);
    return code;
}

TEST(Processes, StartedProgramEndsWithItsExitCode)
{
    EXPECT_EQ(ExitCodeOf("probe exit 7"), 7u);
    EXPECT_EQ(ExitCodeOf("probe exit 0"), 0u);
}

TEST(Processes, WaitWithTimeoutReportsARunningProgram)
{
    Started started;
    Start(started, "probe sleep 400");
    ASSERT_TRUE(started.ok);
    EXPECT_NE(started.info.dwProcessId, 0u);
    // The probe sleeps for 400 ms, so a wait of 30 ms should run out while it is still going.
    EXPECT_EQ(WaitForSingleObject(started.info.hProcess, 30), WAIT_TIMEOUT);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(started.info.hProcess, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(started.info.hProcess, INFINITE), WAIT_OBJECT_0);
    // The thread handle is signalled as well once the program has ended, so a wait of zero is
    // enough.
    EXPECT_EQ(WaitForSingleObject(started.info.hThread, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(started.info.hProcess, &code));
    EXPECT_EQ(code, 0u);
}

TEST(Processes, ProgramThatCannotBeStartedFailsTheCall)
{
    Started started;
    Start(started, "", "/no/such/folder/settings.dat");
    EXPECT_FALSE(started.ok);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    TestFolder folder;
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the start. A file made this way has no execute permission, which is what leads to
    // ERROR_ACCESS_DENIED.
    std::ofstream(folder.File("not-a-program")) << "text";
    std::string path = folder.File("not-a-program");
    Start(started, "", path.c_str());
    EXPECT_FALSE(started.ok);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(Processes, BackslashesSeparateAndTheDriveMeansTheRoot)
{
    // A probe at /b/probe becomes C:\b\probe, which must lead back to the same file.
    std::string windowsPath = std::string("C:") + PROBE_PATH;
    for (char& c : windowsPath)
        if (c == '/')
            c = '\\';
    Started started;
    Start(started, "probe exit 5", windowsPath.c_str());
    ASSERT_TRUE(started.ok);
    WaitForSingleObject(started.info.hProcess, 10000);
    DWORD code = 0;
    GetExitCodeProcess(started.info.hProcess, &code);
    EXPECT_EQ(code, 5u);
}

TEST(Processes, CommandLineArgumentsSurviveTheRoundTrip)
{
    TestFolder folder;
    std::string out = folder.File("line");
    // Covers an argument with a space, backslashes that are not followed by a quote and so stay as
    // they are, an escaped quote and an empty argument.
    std::string line = "probe cmdline " + out + R"( "two words" back\\slash "quote\"d" "")";
    EXPECT_EQ(ExitCodeOf(line.c_str()), 0u);
    std::ifstream file(out);
    // The extra parentheses keep the compiler from reading this as a function declaration.
    std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // argv[0] is the name the command line gave, quoted again as Windows would.
    EXPECT_EQ(written, "probe cmdline " + out + R"( "two words" back\\slash "quote\"d" "")");
}

TEST(Processes, ShellExecuteOpensAProgramWithParameters)
{
    HINSTANCE result = ShellExecuteA(nullptr, "open", PROBE_PATH, "exit 3", nullptr, SW_HIDE);
    // By the old ShellExecute convention a result above 32 means success, and smaller values are
    // error codes.
    EXPECT_GT(reinterpret_cast<std::intptr_t>(result), 32);
    result = ShellExecuteA(nullptr, "open", "/no/such/veskService.exe", "-Service", nullptr, SW_HIDE);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(result), SE_ERR_FNF);
}

TEST(Module, FileNameIsTheProgramsRealPath)
{
    char expected[4096];
    ssize_t length = readlink("/proc/self/exe", expected, sizeof expected - 1);
    ASSERT_GT(length, 0);
    // readlink adds no closing zero, which is why one byte of the buffer was held back.
    expected[length] = '\0';
    char path[256];
    DWORD n = GetModuleFileNameA(GetModuleHandleA(nullptr), path, sizeof path);
    // A path of 255 characters plus its zero just fits. A longer one would be cut, so the
    // comparison is skipped.
    if (length < 256) {
        EXPECT_EQ(n, static_cast<DWORD>(length));
        EXPECT_STREQ(path, expected);
    }
    char small[4];
    // Four bytes hold three characters and the zero. A return value equal to the buffer size is
    // the sign of a cut name.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 4u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small), std::string(expected, 3));
}

TEST(Module, CommandLineStartsWithTheProgram)
{
    std::string line = GetCommandLineA();
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    ASSERT_GT(length, 0);
    EXPECT_NE(line.find(std::string(path, static_cast<std::size_t>(length))), std::string::npos) << line;
}

TEST(Module, NoLibraryCanBeLoaded)
{
    EXPECT_EQ(LoadLibraryA("PASSWORD.CPL"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(GetProcAddress(nullptr, "VerifyScreenSavePwd"), nullptr);
    EXPECT_EQ(GetModuleHandleA("MPR.DLL"), nullptr);
}

TEST(NamedMutex, SecondProcessSeesItExists)
{
    // The process id in the name keeps test runs going on at the same time from meeting each
    // other's mutex.
    std::string name = "TalveraTest-" + std::to_string(getpid());
    EXPECT_EQ(ExitCodeOf(("probe mutex " + name).c_str()), 0u) << "nobody holds it yet";
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    ASSERT_NE(mutex, nullptr);
    // CreateMutexA gives a handle whether it made the mutex or found it, so the last error is what
    // tells the two apart.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(ExitCodeOf(("probe mutex " + name).c_str()), 1u);
    CloseHandle(mutex);
    EXPECT_EQ(ExitCodeOf(("probe mutex " + name).c_str()), 0u) << "closing the last handle frees the name";
}

TEST(NamedMutex, HeldByAnotherProcessGivesAlreadyExists)
{
    TestFolder folder;
    std::string name = "TalveraHeld-" + std::to_string(getpid());
    std::string ready = folder.File("ready");
    Started holder;
    Start(holder, "probe hold " + name + " " + ready);
    ASSERT_TRUE(holder.ok);
    // Waits up to 500 times 10 ms, about five seconds, for the holder to announce that it has the
    // mutex.
    for (int i = 0; i < 500 && access(ready.c_str(), F_OK) != 0; ++i)
        Sleep(10);
    ASSERT_EQ(access(ready.c_str(), F_OK), 0);

    HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    HANDLE again = CreateMutexA(nullptr, FALSE, name.c_str());
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Both handles must go before the last check, or this process would keep the name alive
    // itself.
    CloseHandle(again);
    CloseHandle(mutex);

    // The holder is expected to end once its ready file is gone.
    unlink(ready.c_str());
    EXPECT_EQ(WaitForSingleObject(holder.info.hProcess, 10000), WAIT_OBJECT_0);
    mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "the holder has ended";
    CloseHandle(mutex);
}

} // namespace
