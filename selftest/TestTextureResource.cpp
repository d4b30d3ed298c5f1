// Makes the embedded texture the program's resource "TEX" 103 before main runs.
#include <selftest/TestTexture.h>

#include <platform/win32.h>

namespace {

const bool kRegistered = Win32EmbedResource("TEX", MAKEINTRESOURCEA(103), kTestTexture, kTestTextureSize);

} // namespace
