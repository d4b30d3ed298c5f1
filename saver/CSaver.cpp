#include <saver/CSaver.h>

int CSaver::Init(HINSTANCE)
{
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_IDLE);
    mode = ParseCommandLine(GetCommandLineA());
    return 0;
}
