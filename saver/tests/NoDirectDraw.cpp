// The engine's input tests need no display: DirectDraw is absent for them.
#include <platform/ddraw.h>

HRESULT WINAPI DirectDrawCreate(GUID*, LPDIRECTDRAW* directDraw, IUnknown*)
{
    *directDraw = nullptr;
    return DDERR_GENERIC;
}
