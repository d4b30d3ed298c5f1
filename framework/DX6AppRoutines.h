// The routines that the screen saver's application class and the self-test's share, written
// once for any application class with the same fields: the frame clock, the window procedure of
// the class "DX6APP", the choice of the Z-buffer format, the viewport record and the releasing
// of the objects they hold.
#pragma once

#include <platform/d3d.h>
#include <platform/win32.h>

#include <cstdint>
#include <cstring>

// The window property that holds the application object of a framework window.
inline constexpr const char* kDX6AppObjectProperty = "DX6APPPTR";

// Advances app's clock: currentTimeMs from the counter (or the tick count without one) and
// frameTimeMs since the previous reading, 0 when clockStarted is clear.
template <class App>
HRESULT UpdateFrameClockOf(App& app)
{
    if (app.counterFrequency != 0) {
        LARGE_INTEGER counter{};
        QueryPerformanceCounter(&counter);
        const std::int64_t c = counter.QuadPart;
        if (!app.clockStarted) {
            app.lastCounter = c;
            app.clockStarted = true;
        }
        const double frequency = static_cast<double>(app.counterFrequency);
        app.currentTimeMs = static_cast<double>(c) * 1000.0 / frequency;
        // A counter that went back counts from its new value alone.
        const std::int64_t delta = c >= app.lastCounter ? c - app.lastCounter : c;
        app.frameTimeMs = static_cast<double>(delta) * 1000.0 / frequency;
        app.lastCounter = c;
    } else {
        const std::uint32_t t = GetTickCount();
        app.currentTimeMs = t;
        if (!app.clockStarted) {
            app.lastTickMs = t;
            app.clockStarted = true;
        }
        app.frameTimeMs = static_cast<double>(t) - static_cast<double>(app.lastTickMs);
        app.lastTickMs = t;
    }
    return S_OK;
}

// The window procedure: WM_CREATE keeps the creation parameter, the application object, as the
// window's property; every message then goes to that object's MsgProc.
template <class App>
LRESULT AppWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    App* app = nullptr;
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        app = static_cast<App*>(create->lpCreateParams);
        SetPropA(window, kDX6AppObjectProperty, static_cast<HANDLE>(app));
    } else {
        app = static_cast<App*>(GetPropA(window, kDX6AppObjectProperty));
    }
    if (app)
        return app->MsgProc(window, message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Z-buffer format enumeration callback: takes the first format of at least 16 bits whose stencil
// is what context (the wanted DDPIXELFORMAT) asks for, none for 0 and at least that many
// otherwise, copies it into context and stops.
inline HRESULT ChooseZBufferFormat(DDPIXELFORMAT* candidate, void* context)
{
    auto* wanted = static_cast<DDPIXELFORMAT*>(context);
    if (!(candidate->dwFlags & DDPF_ZBUFFER) || candidate->dwZBufferBitDepth < 16)
        return DDENUMRET_OK;
    const bool hasStencil = (candidate->dwFlags & DDPF_STENCILBUFFER) != 0;
    if (wanted->dwStencilBitDepth == 0) {
        if (hasStencil)
            return DDENUMRET_OK;
    } else if (!hasStencil || candidate->dwStencilBitDepth < wanted->dwStencilBitDepth) {
        return DDENUMRET_OK;
    }
    std::memcpy(wanted, candidate, sizeof(DDPIXELFORMAT));
    return DDENUMRET_CANCEL;
}

// The viewport record for an area of the render target, with the full clip volume and depth.
inline D3DVIEWPORT2 ViewportRecord(DWORD x, DWORD y, DWORD width, DWORD height)
{
    D3DVIEWPORT2 data{};
    data.dwSize = sizeof(D3DVIEWPORT2);
    data.dwX = x;
    data.dwY = y;
    data.dwWidth = width;
    data.dwHeight = height;
    data.dvClipX = -1.0f;
    data.dvClipY = 1.0f;
    data.dvClipWidth = 2.0f;
    data.dvClipHeight = 2.0f;
    data.dvMinZ = 0.0f;
    data.dvMaxZ = 1.0f;
    return data;
}

// Releases an object the application holds and forgets it; nothing when there is none.
template <class Interface>
void ReleaseAndClear(Interface*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}
