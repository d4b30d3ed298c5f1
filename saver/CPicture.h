// The preview's still picture: a picture file decoded and drawn by the system's OLE picture
// object.
#pragma once

#include <platform/ole.h>
#include <platform/win32.h>

class CPicture {
public:
    CPicture() = default;
    virtual ~CPicture();
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;

    // Decodes a copy of the bytes; true when a picture came of them.
    bool LoadFromMemory(const void* data, unsigned size);
    // The whole picture, upright, stretched into the rectangle of the DC (its aspect is not
    // kept). False without a DC or a picture, and after a message box when drawing fails.
    bool Render(HDC dc, int x, int y, int width, int height);

    IPicture* picture = nullptr;
};
