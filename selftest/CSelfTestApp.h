// The graphics self-test: a 100 x 100 window whose one frame blends a textured quad over grey
// through three texture stages, reads the first 4 bytes of the back buffer back and compares
// them with what a correct device draws. testResult is the program's exit code.
#pragma once

#include <selftest/CDX6LogApp.h>
#include <selftest/CTexManager.h>

#include <array>
#include <cstdint>

class CSelfTestApp : public CDX6LogApp {
public:
    // testResult values: the pixel is within the allowed differences, it is not, or the run
    // ended without the test frame (closed or Escape first, or no device or texture).
    static constexpr std::int32_t kPassed = 0;
    static constexpr std::int32_t kMismatch = 1;
    static constexpr std::int32_t kNoTestFrame = 2;

    // The first 4 bytes of the back buffer that a correct device draws, in memory order (blue,
    // green, red and the 4th byte of the top-left pixel on a 32-bit back buffer), and how far
    // each may be off: the expected value times 0.8.
    static constexpr std::array<std::uint8_t, 4> kExpected{143, 119, 118, 115};
    static constexpr float kTolerance = 0.8f;
    static constexpr std::array<int, 4> kAllowed{int(kExpected[0] * kTolerance), int(kExpected[1] * kTolerance),
                                                 int(kExpected[2] * kTolerance), int(kExpected[3] * kTolerance)};

    // kPassed when every byte is within its allowed difference of the expected one, else kMismatch.
    static std::int32_t ComparePixel(const std::uint8_t bytes[4]);

    HRESULT OneTimeSceneInit() override;
    HRESULT InitDeviceObjects() override;
    HRESULT ProcessFrame() override;
    LRESULT MsgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    CTexManager textures;
    std::int32_t testResult = kNoTestFrame;

private:
    void DrawTestQuad();
    void ReadBackPixel();
};
