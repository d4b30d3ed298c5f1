// A small program that the tests start as a second process:
//   exit N               ends with exit code N
//   sleep MS             sleeps, then ends with 0
//   mutex NAME           ends with 1 when the named mutex exists already, else 0
//   hold NAME FILE       takes the named mutex, makes FILE and waits (at most 10 s) until it is gone
//   cmdline FILE ...     writes its own GetCommandLineA into FILE
#include <platform/win32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 100;
    const char* command = argv[1];
    if (std::strcmp(command, "exit") == 0)
        return std::atoi(argv[2]);
    if (std::strcmp(command, "sleep") == 0) {
        Sleep(static_cast<DWORD>(std::atoi(argv[2])));
        return 0;
    }
    if (std::strcmp(command, "mutex") == 0) {
        HANDLE mutex = CreateMutexA(nullptr, FALSE, argv[2]);
        return mutex && GetLastError() == ERROR_ALREADY_EXISTS ? 1 : 0;
    }
    if (std::strcmp(command, "hold") == 0 && argc >= 4) {
        HANDLE mutex = CreateMutexA(nullptr, FALSE, argv[2]);
        if (!mutex)
            return 101;
        std::FILE* ready = std::fopen(argv[3], "w");
        if (!ready)
            return 102;
        std::fclose(ready);
        for (int i = 0; i < 1000 && access(argv[3], F_OK) == 0; ++i)
            Sleep(10);
        return 0;
    }
    if (std::strcmp(command, "cmdline") == 0) {
        std::FILE* out = std::fopen(argv[2], "w");
        if (!out)
            return 103;
        std::fputs(GetCommandLineA(), out);
        std::fclose(out);
        return 0;
    }
    return 100;
}
