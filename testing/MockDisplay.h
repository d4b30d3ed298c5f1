// A complete set of DirectDraw and Direct3D mocks wired together as a working display: every
// call succeeds and hands out the next object, so a test changes only the calls it is about.
#pragma once

#include <testing/FakeWin32.h>
#include <testing/MockDirectX.h>

#include <cstring>

// The mocks are members and their addresses are handed out raw, so a MockDisplay must outlive the
// code under test that holds them. NiceMock keeps calls without an expectation silent.
struct MockDisplay {
    testing::NiceMock<MockDirectDraw> directDraw;
    testing::NiceMock<MockDirectDraw4> directDraw4;
    testing::NiceMock<MockSurface4> primary;
    testing::NiceMock<MockSurface4> back;
    testing::NiceMock<MockSurface4> depth;
    testing::NiceMock<MockDirect3D3> direct3D;
    testing::NiceMock<MockDevice3> device;
    testing::NiceMock<MockViewport3> viewport;
    // The Z formats the driver lists, in its order.
    std::vector<DDPIXELFORMAT> zFormats{ZFormat(16, 0)};

    // A stencil depth of 0 leaves DDPF_STENCILBUFFER out: ZFormat(16, 0) is a plain Z format,
    // while ZFormat(24, 8) carries both flags.
    static DDPIXELFORMAT ZFormat(DWORD depthBits, DWORD stencil)
    {
        DDPIXELFORMAT format{};
        format.dwSize = sizeof(DDPIXELFORMAT);
        format.dwFlags = DDPF_ZBUFFER | (stencil ? DDPF_STENCILBUFFER : 0);
        format.dwZBufferBitDepth = depthBits;
        format.dwStencilBitDepth = stencil;
        return format;
    }

    MockDisplay()
    {
        using testing::_;
        using testing::DoAll;
        using testing::Invoke;
        using testing::Return;
        using testing::SetArgPointee;
        // The fake Win32 layer holds one DirectDraw pointer, so the MockDisplay built last is the
        // one in use.
        fakewin32::Get().directDraw = &directDraw;
        // The interface id is ignored. The cast matters because the caller reads the void pointer
        // back as an IDirectDraw4.
        ON_CALL(directDraw, QueryInterface(_, _)).WillByDefault(Invoke([this](REFIID, void** out) {
            *out = static_cast<IDirectDraw4*>(&directDraw4);
            return HRESULT(0);
        }));
        ON_CALL(directDraw4, QueryInterface(_, _)).WillByDefault(Invoke([this](REFIID, void** out) {
            *out = static_cast<IDirect3D3*>(&direct3D);
            return HRESULT(0);
        }));
        // Surfaces are told apart by capability bits, the Z buffer first; a description with
        // neither bit gets the back buffer.
        ON_CALL(directDraw4, CreateSurface(_, _, _))
            .WillByDefault(Invoke([this](LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE4* out, IUnknown*) {
                if (desc->ddsCaps.dwCaps & DDSCAPS_ZBUFFER)
                    *out = &depth;
                else if (desc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE)
                    *out = &primary;
                else
                    *out = &back;
                return HRESULT(0);
            }));
        ON_CALL(primary, GetAttachedSurface(_, _)).WillByDefault(DoAll(SetArgPointee<1>(&back), Return(0)));
        // The list is read at call time, so a test may change zFormats after construction. The
        // callback sees a copy that lasts for that one call, and an empty list still succeeds.
        ON_CALL(direct3D, EnumZBufferFormats(_, _, _))
            .WillByDefault(Invoke([this](REFCLSID, LPD3DENUMPIXELFORMATSCALLBACK callback, LPVOID context) {
                for (DDPIXELFORMAT format : zFormats)
                    if (callback(&format, context) == DDENUMRET_CANCEL)
                        break;
                return HRESULT(0);
            }));
        ON_CALL(direct3D, CreateDevice(_, _, _, _)).WillByDefault(DoAll(SetArgPointee<2>(&device), Return(0)));
        ON_CALL(direct3D, CreateViewport(_, _)).WillByDefault(DoAll(SetArgPointee<0>(&viewport), Return(0)));
    }
};
