/*
 * Runs a one-window preview with its own message loop. RunPreview creates the child window, and
 * WM_CREATE loads the picture into gPreviewPicture before that call returns, so a failed load
 * means no window and no loop. WM_PAINT then stretches the picture over the client area, and
 * WM_DESTROY frees it and posts the quit message that ends the loop. The picture pointer is shared
 * by the whole window procedure, so it serves one preview window at a time.
 */
#include <saver/PreviewWindow.h>

#include <archive/KVeskVFS.h>
#include <saver/SaverInstall.h>

#include <string>

CPicture* gPreviewPicture = nullptr;

namespace {

constexpr const char* kPreviewClass = "VAVOVIVAZ";
constexpr const char* kPreviewPicture = "splash_small.jpg";

void DeletePreviewPicture()
{
    delete gPreviewPicture;
    // Null tells WM_PAINT there is nothing to draw and makes a second call harmless.
    gPreviewPicture = nullptr;
}

// The picture from the install folder's resources; -1 (no window) when it cannot be had.
LRESULT CreatePreview(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    gPreviewPicture = new CPicture;
    VeskVFS::KVeskVFS archive;
    // A missing archive leaves the loose files of the folder.
    const std::string path = GetInstallDir() + "\\resources";
    archive.Open(path.c_str());
    VeskVFS::KVeskFile file;
    if (archive.OpenFile(kPreviewPicture, file) < 0)
        return -1;
    if (!gPreviewPicture->LoadFromMemory(file.data, file.size)) {
        DeletePreviewPicture();
        return -1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

LRESULT CALLBACK PreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return CreatePreview(window, message, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        if (GetClientRect(window, &client) && gPreviewPicture)
            gPreviewPicture->Render(dc, 0, 0, client.right - client.left, client.bottom - client.top);
        EndPaint(window, &paint);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    case WM_DESTROY:
        DeletePreviewPicture();
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

void RunPreview(HINSTANCE instance, HWND parent)
{
    OleInitialize(nullptr);

    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = PreviewWndProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    windowClass.lpszClassName = kPreviewClass;
    RegisterClassA(&windowClass);

    // The rectangle is in screen coordinates, so only its differences are used: 100 to 252 across
    // gives a child 152 wide, placed at 0, 0 of the parent.
    RECT area{};
    GetWindowRect(parent, &area);
    HWND window = CreateWindowExA(0, kPreviewClass, "", WS_CHILD, 0, 0, area.right - area.left,
                                  area.bottom - area.top, parent, nullptr, instance, nullptr);
    if (window) {
        ShowWindow(window, SW_SHOWNORMAL);
        MSG message;
        // Zero is the quit message from WM_DESTROY and -1 an error; both end the loop.
        while (GetMessageA(&message, nullptr, 0, 0) > 0)
            DispatchMessageA(&message);
    }
    OleUninitialize();
}
