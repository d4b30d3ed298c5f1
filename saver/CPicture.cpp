/*
 * Decodes picture bytes through a stream into an OLE picture object and draws it. The object holds
 * its reference to that picture from LoadFromMemory until the destructor.
 */
#include <saver/CPicture.h>

#include <cstring>

CPicture::~CPicture()
{
    if (picture)
        picture->Release();
}

bool CPicture::LoadFromMemory(const void* data, unsigned size)
{
    // CreateStreamOnHGlobal needs movable memory.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block == nullptr)
        return false;
    void* bytes = GlobalLock(block);
    if (bytes == nullptr) {
        GlobalFree(block);
        return false;
    }
    std::memcpy(bytes, data, size);
    GlobalUnlock(block);

    // The stream frees the block when it is released.
    IStream* stream = nullptr;
    if (CreateStreamOnHGlobal(block, TRUE, &stream) < 0 || stream == nullptr) {
        // No stream took the block over, so it must be freed here.
        GlobalFree(block);
        return false;
    }
    OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture, reinterpret_cast<LPVOID*>(&picture));
    stream->Release();
    return picture != nullptr;
}

bool CPicture::Render(HDC dc, int x, int y, int width, int height)
{
    if (dc == nullptr || picture == nullptr)
        return false;
    OLE_XSIZE_HIMETRIC pictureWidth = 0;
    OLE_YSIZE_HIMETRIC pictureHeight = 0;
    picture->get_Width(&pictureWidth);
    picture->get_Height(&pictureHeight);
    RECT bounds{x, y, x, y};
    // OLE pictures measure upwards from the bottom edge, so the source starts at the full height
    // and runs down: a height of 1000 gives origin 1000 and extent -1000.
    if (picture->Render(dc, x, y, width, height, 0, pictureHeight, pictureWidth, -pictureHeight, &bounds) < 0) {
        MessageBoxA(nullptr, "Can not allocate enough memory\t", "CPicture Error", MB_ICONERROR);
        return false;
    }
    return true;
}
