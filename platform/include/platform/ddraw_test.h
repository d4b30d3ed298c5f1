// Test support for the DirectDraw stand-in: makes surfaces lost on purpose, as when another
// program takes over the display, so that recovery code can be tested against the real thing.
//
// The environment variable TALVERA_DDRAW_TEST_FAULT makes every device of the process a faulty
// one, so that a program's check of what the device draws can be seen to fail:
//   no-textures         SetTexture succeeds and binds nothing (every stage reads opaque white);
//   no-clear            clearing a viewport succeeds and changes nothing;
//   no-texture-formats  EnumTextureFormats lists no format.
#pragma once

#include <platform/ddraw.h>

// Marks every surface of the DirectDraw object lost. IsLost then reports DDERR_SURFACELOST,
// Lock, Blt and Flip fail with it, and every device call (other than QueryInterface, AddRef
// and Release) on a device whose render target is lost fails with it, until the surfaces are
// restored (RestoreAllSurfaces, or Restore on each).
void DDrawTestLoseSurfaces(IDirectDraw4* directDraw);

// True when OpenGL has raised no error since the last call (drains its error queue).
bool DDrawTestGlErrorFree();
