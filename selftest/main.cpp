// The process entry starts the self-test as Windows would; it takes no arguments.
#include <selftest/WinMain.h>

int main() { return WinMain(GetModuleHandleA(nullptr), nullptr, GetCommandLineA(), SW_SHOWNORMAL); }
