/*
 * Implements Win32 windows on top of SDL windows, using native window calls to place children into
 * their parents. One process-wide table finds window records by handle, SDL id or paint context;
 * WindowLock guards it and the state flags of the records. The lock is released before a window
 * procedure runs, because procedures call back into these functions. Creation makes the SDL
 * window, registers its record and then sends the first messages; showing and hiding drive
 * activation; destruction walks down the children, unlinking each record before its SDL window
 * goes.
 */
#include "native_window.h"
#include "sdl_video.h"
#include "sdl_window.h"
#include "window_class.h"
#include "window_events.h"
#include "window_list.h"

#include <platform/debug_channel.h>
#include <platform/win32.h>
#include <platform/win32_sdl.h>

#include <cctype>
#include <vector>

namespace win32 {
namespace {

// Only the windows map holds the records themselves; the other two maps lead to a handle that is
// looked up there. Access it with WindowLock held.
struct WindowTable {
    std::map<HWND, std::shared_ptr<Window>> windows;
    std::map<std::uint32_t, HWND> bySdlId;
    std::map<HDC, HWND> paintContexts;
    // Window and paint-context values come from one counter; they never collide with the
    // small ids of native windows the server hands out.
    std::uintptr_t next = 0x10000;
    // Set together by Activate and cleared together by Deactivate. The flag decides whether
    // WM_ACTIVATEAPP is due, the handle which window is active.
    HWND activeWindow = nullptr;
    bool applicationActive = false;
};

WindowTable& Table()
{
    static WindowTable table;
    return table;
}

// Call with WindowLock held. The first window gets 0x10000 and its paint context 0x10010, the
// second window 0x10020. Values are not returned to the counter, so an old handle does not come to
// mean a newer window.
std::uintptr_t NextValue(WindowTable& table)
{
    std::uintptr_t value = table.next;
    table.next += 16;
    return value;
}

bool IsTopLevel(const Window& window) { return (window.style & WS_CHILD) == 0; }

// Returns copies of the shared pointers, so the caller can send messages without the lock while
// window procedures create or destroy windows and so change the table.
std::vector<std::shared_ptr<Window>> TopLevelWindowsOfThisThread()
{
    std::vector<std::shared_ptr<Window>> found;
    std::lock_guard guard(WindowLock());
    DWORD thread = GetCurrentThreadId();
    for (auto& [handle, window] : Table().windows)
        if (IsTopLevel(*window) && window->threadId == thread && !window->destroyed)
            found.push_back(window);
    return found;
}

void SendActivateApp(bool active)
{
    for (auto& window : TopLevelWindowsOfThisThread())
        SendToWindow(window, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

// Property names are matched without regard to case: "MyProp" and "MYPROP" both become "myprop".
// The cast to unsigned char is needed because tolower is undefined for negative values other than
// EOF.
std::string FoldedName(const char* name)
{
    std::string folded(name);
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// For calls that only the creating thread may make: another thread's window fails just like an
// unknown handle.
std::shared_ptr<Window> OwnWindow(HWND handle)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "OwnWindow", handle);
    auto window = LookupWindow(handle);
    if (!window || window->threadId != GetCurrentThreadId()) {
        SetLastError(call.Failed(ERROR_INVALID_WINDOW_HANDLE));
        return nullptr;
    }
    return window;
}

// The native window a child is placed into: one of ours, or a foreign one by its id.
unsigned long ParentNativeWindow(HWND parent)
{
    // Our own handles are tried first; anything else is taken as a native window id and checked
    // with the display. 0 means there is no such parent.
    if (auto own = LookupWindow(parent))
        return own->nativeWindow;
    auto id = reinterpret_cast<std::uintptr_t>(parent);
    return NativeWindowExists(NativeDisplay(), id) ? id : 0;
}

void ShowNow(const std::shared_ptr<Window>& window)
{
    SdlShow(window->sdl);
    std::lock_guard guard(WindowLock());
    window->visible = true;
    window->minimized = false;
    // Makes PaintMessage produce a WM_PAINT for the window, which it does only while the window is
    // also visible.
    window->needsPaint = true;
}

void HideNow(const std::shared_ptr<Window>& window)
{
    SdlHide(window->sdl);
    std::lock_guard guard(WindowLock());
    window->visible = false;
}

// Loses activation when the active window goes away or is hidden.
void DeactivateIfActive(HWND handle)
{
    bool wasActive;
    {
        // This scope ends before Deactivate is called, since Deactivate takes the same lock and a
        // std::mutex cannot be locked twice by one thread.
        std::lock_guard guard(WindowLock());
        wasActive = Table().activeWindow == handle;
    }
    if (wasActive)
        Deactivate();
}

// Must run before SdlDestroy, because the SDL id is read from the live SDL window. The record
// itself lives on as long as a caller holds its shared pointer.
void Unlink(const std::shared_ptr<Window>& window)
{
    std::lock_guard guard(WindowLock());
    WindowTable& table = Table();
    table.windows.erase(window->handle);
    if (window->sdl)
        table.bySdlId.erase(SdlId(window->sdl));
    table.paintContexts.erase(window->paintContext);
}

// Direct children only; DestroyTree reaches the deeper levels by recursion. The result is a copy
// because that recursion erases entries from the table.
std::vector<std::shared_ptr<Window>> ChildrenOf(HWND parent)
{
    std::vector<std::shared_ptr<Window>> children;
    std::lock_guard guard(WindowLock());
    for (auto& [handle, window] : Table().windows)
        if (window->parent == parent)
            children.push_back(window);
    return children;
}

// WM_DESTROY goes to a window before its children; the SDL windows go children first, since
// a native window takes its children with it.
void DestroyTree(const std::shared_ptr<Window>& window, bool nativeGone)
{
    {
        std::lock_guard guard(WindowLock());
        if (window->destroyed)
            return;
    }
    // Comes while the window can still receive messages, so it gets WM_ACTIVATEAPP before
    // WM_DESTROY.
    DeactivateIfActive(window->handle);
    SendToWindow(window, WM_DESTROY, 0, 0);
    {
        std::lock_guard guard(WindowLock());
        // Set only after WM_DESTROY has been delivered, because SendToWindow drops every message
        // for a destroyed window.
        window->destroyed = true;
    }
    for (auto& child : ChildrenOf(window->handle))
        DestroyTree(child, nativeGone);
    Unlink(window);
    DropWindowMessages(window->threadId, window->handle);
    if (window->sdl) {
        if (nativeGone && SdlNativeDisplay()) {
            // The trap stays in force to the end of this block, so it also covers the requests
            // SdlDestroy makes for a native window that is already gone.
            NativeErrorTrap trap(SdlNativeDisplay());
            QueueUnmapNotice(SdlNativeDisplay(), window->nativeWindow);
            SdlDestroy(window->sdl);
        } else {
            SdlDestroy(window->sdl);
        }
    }
}

// The client origin that WM_MOVE reports: on the screen for a top-level window, in the
// parent's inside for a child.
LPARAM ClientOrigin(const Window& window)
{
    int x = 0;
    int y = 0;
    if (IsTopLevel(window)) {
        SdlPosition(window.sdl, &x, &y);
    } else {
        // Both rectangles come from the same native call, so their difference is the place in the
        // parent: a child at 130, 90 in a parent at 100, 50 gives 30, 40. If either query fails
        // the origin stays 0, 0.
        RECT own;
        RECT parent;
        unsigned long parentNative = ParentNativeWindow(window.parent);
        if (NativeWindowRect(NativeDisplay(), window.nativeWindow, &own) &&
            NativeWindowRect(NativeDisplay(), parentNative, &parent)) {
            x = own.left - parent.left;
            y = own.top - parent.top;
        }
    }
    // x goes in the low word and y in the high word. A negative coordinate survives as 16 bits, -5
    // as 0xFFFB, so the receiver has to read each word as signed.
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

} // namespace

// Not recursive: the lookups, SendToWindow, Activate and Deactivate take it themselves and must
// not be called with it held.
std::mutex& WindowLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<Window> LookupWindow(HWND handle)
{
    std::lock_guard guard(WindowLock());
    auto& windows = Table().windows;
    auto it = windows.find(handle);
    return it == windows.end() ? nullptr : it->second;
}

std::shared_ptr<Window> LookupWindowBySdlId(std::uint32_t sdlWindowId)
{
    // Held across both lookups, so the handle found by SDL id cannot be unlinked before its record
    // is fetched.
    std::lock_guard guard(WindowLock());
    WindowTable& table = Table();
    auto it = table.bySdlId.find(sdlWindowId);
    if (it == table.bySdlId.end())
        return nullptr;
    auto window = table.windows.find(it->second);
    return window == table.windows.end() ? nullptr : window->second;
}

std::shared_ptr<Window> LookupWindowByNative(unsigned long nativeWindow)
{
    // There is no index by native id, so this walks the whole table.
    std::lock_guard guard(WindowLock());
    for (auto& [handle, window] : Table().windows)
        if (window->nativeWindow == nativeWindow)
            return window;
    return nullptr;
}

// The comparison is exact, so the name has to be in the canonical form that LookupClass returned
// when the window was created.
bool ClassHasWindows(const std::string& canonicalName)
{
    std::lock_guard guard(WindowLock());
    for (auto& [handle, window] : Table().windows)
        if (window->className == canonicalName)
            return true;
    return false;
}

LRESULT SendToWindow(const std::shared_ptr<Window>& window, UINT message, WPARAM wParam, LPARAM lParam)
{
    {
        std::lock_guard guard(WindowLock());
        if (window->destroyed)
            return 0;
    }
    // Runs on the calling thread with WindowLock released, as the procedure may show, paint or
    // destroy windows. The caller's shared pointer keeps the record valid even if the procedure
    // destroys this very window.
    return window->procedure(window->handle, message, wParam, lParam);
}

// WM_ACTIVATEAPP goes out only when the application was inactive. Moving from one of our windows
// to another just changes activeWindow and asks for a repaint.
void Activate(const std::shared_ptr<Window>& window)
{
    bool wasActive;
    {
        std::lock_guard guard(WindowLock());
        WindowTable& table = Table();
        wasActive = table.applicationActive;
        table.activeWindow = window->handle;
        table.applicationActive = true;
        window->needsPaint = true;
    }
    if (!wasActive)
        SendActivateApp(true);
}

void Deactivate()
{
    {
        std::lock_guard guard(WindowLock());
        WindowTable& table = Table();
        if (!table.applicationActive)
            return;
        // Cleared before the message is sent, so a procedure that calls GetActiveWindow while
        // handling it already gets null, and a nested Deactivate returns at once.
        table.applicationActive = false;
        table.activeWindow = nullptr;
    }
    SendActivateApp(false);
}

// The native window is already gone here, and DestroyTree passes that on to all the children.
void DestroyLostWindow(const std::shared_ptr<Window>& window) { DestroyTree(window, true); }

bool HasForeignChildren()
{
    std::lock_guard guard(WindowLock());
    for (auto& [handle, window] : Table().windows)
        if (window->foreignParent)
            return true;
    return false;
}

// Unlike OwnWindow, this leaves the last error untouched, so it suits a mere question.
bool IsWindowOfThisThread(HWND handle)
{
    auto window = LookupWindow(handle);
    return window && window->threadId == GetCurrentThreadId();
}

LRESULT CallWindowProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto window = LookupWindow(handle);
    return window ? SendToWindow(window, message, wParam, lParam) : 0;
}

std::optional<MSG> PaintMessage(HWND filter, UINT first, UINT last)
{
    // first and last both 0 mean no message filter. Otherwise WM_PAINT must lie in the range, so a
    // caller asking only for mouse messages gets nothing here.
    if (!((first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last)))
        return std::nullopt;
    std::lock_guard guard(WindowLock());
    DWORD thread = GetCurrentThreadId();
    for (auto& [handle, window] : Table().windows) {
        // needsPaint is only read here. The same window is reported again on each call until
        // BeginPaint or DefWindowProcA clears the flag.
        if (window->threadId != thread || !window->needsPaint || !window->visible || window->destroyed)
            continue;
        if (filter != nullptr && handle != filter)
            continue;
        MSG msg{};
        msg.hwnd = handle;
        msg.message = WM_PAINT;
        msg.time = GetTickCount();
        return msg;
    }
    return std::nullopt;
}

} // namespace win32

// The pointer is borrowed: the SDL window goes when the window is destroyed. Null for a handle
// that is not one of ours.
SDL_Window* Win32SdlWindow(HWND hwnd)
{
    auto window = win32::LookupWindow(hwnd);
    return window ? window->sdl : nullptr;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "CreateWindowExA", exStyle, className, windowName,
                                   style, x, y, width, height, parent, menu, instance, parameter);
    WNDCLASSA windowClass;
    std::string canonicalClass;
    if (!win32::LookupClass(className, &windowClass, &canonicalClass)) {
        SetLastError(call.Failed(ERROR_CANNOT_FIND_WND_CLASS));
        return nullptr;
    }
    // The arguments are checked before anything is made, so these early failures have nothing to
    // undo.
    const bool child = (style & WS_CHILD) != 0;
    if (child && parent == nullptr) {
        SetLastError(call.Failed(ERROR_TLW_WITH_WSCHILD));
        return nullptr;
    }
    if (!win32::StartVideo()) {
        SetLastError(call.Failed(ERROR_NOT_SUPPORTED));
        return nullptr;
    }
    win32::EnsureMessageQueue();

    // x alone decides about the default position and width alone about the default size; y and
    // height are then ignored.
    const bool defaultPosition = x == CW_USEDEFAULT;
    const bool defaultSize = width == CW_USEDEFAULT;
    // A child is made at 0, 0 and then moved into its parent at its place there.
    const int childX = defaultPosition ? 0 : x;
    const int childY = defaultPosition ? 0 : y;
    // A default size becomes 640 by 480, and a requested size of 0 by 0 becomes 1 by 1.
    int w = defaultSize ? 640 : std::max(width, 1);
    int h = defaultSize ? 480 : std::max(height, 1);
    SDL_Window* sdl = win32::SdlCreate(windowName ? windowName : "", child || !defaultPosition, child ? 0 : x,
                                       child ? 0 : y, w, h, style, exStyle);
    if (sdl == nullptr) {
        SetLastError(call.Failed(ERROR_NOT_ENOUGH_MEMORY));
        return nullptr;
    }
    win32::NoteSdlNativeDisplay(sdl);

    auto window = std::make_shared<win32::Window>();
    window->threadId = GetCurrentThreadId();
    window->procedure = windowClass.lpfnWndProc;
    window->className = canonicalClass;
    window->style = style;
    window->exStyle = exStyle;
    window->parent = parent;
    window->sdl = sdl;
    window->nativeWindow = win32::NativeWindowOf(sdl);

    if (child) {
        // A parent that is not in our table is a native window of another owner, which
        // HasForeignChildren later reports.
        window->foreignParent = !win32::LookupWindow(parent);
        unsigned long parentNative = win32::ParentNativeWindow(parent);
        if (parentNative == 0 || window->nativeWindow == 0 ||
            !win32::ReparentNativeWindow(win32::NativeDisplay(), window->nativeWindow, parentNative, childX, childY)) {
            // The record is not in the table yet, so the SDL window is all that has to be cleaned
            // up.
            win32::SdlDestroy(sdl);
            SetLastError(call.Failed(ERROR_INVALID_WINDOW_HANDLE));
            return nullptr;
        }
    }
    {
        // The window is entered in all three maps under one lock, and before WM_CREATE, since the
        // procedure may already use its handle in other calls.
        std::lock_guard guard(win32::WindowLock());
        win32::WindowTable& table = win32::Table();
        window->handle = reinterpret_cast<HWND>(win32::NextValue(table));
        window->paintContext = reinterpret_cast<HDC>(win32::NextValue(table));
        table.windows[window->handle] = window;
        table.bySdlId[win32::SdlId(sdl)] = window->handle;
        table.paintContexts[window->paintContext] = window->handle;
    }
    HWND handle = window->handle;

    CREATESTRUCTA create{};
    // Carries the values in effect rather than the raw arguments: with CW_USEDEFAULT as width the
    // procedure sees 640 by 480.
    create.lpCreateParams = parameter;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cx = w;
    create.cy = h;
    create.x = defaultPosition ? 0 : x;
    create.y = defaultPosition ? 0 : y;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    // A procedure refuses the window by returning -1. It is then torn down the usual way, so the
    // procedure still receives WM_DESTROY.
    if (win32::SendToWindow(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        win32::DestroyTree(window, false);
        return nullptr;
    }
    win32::SendToWindow(window, WM_MOVE, 0, win32::ClientOrigin(*window));
    if (style & WS_VISIBLE)
        ShowWindow(handle, SW_SHOW);
    // The procedure may have destroyed the window during the messages above; the caller then gets
    // null instead of a dead handle.
    return IsWindow(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND handle)
{
    auto window = win32::OwnWindow(handle);
    if (!window)
        return FALSE;
    win32::DestroyTree(window, false);
    return TRUE;
}

BOOL IsWindow(HWND handle) { return win32::LookupWindow(handle) ? TRUE : FALSE; }

// The result tells whether the window was visible before the call, not whether the call worked; a
// bad handle also gives FALSE.
BOOL ShowWindow(HWND handle, int command)
{
    auto window = win32::OwnWindow(handle);
    if (!window)
        return FALSE;
    bool wasVisible;
    {
        std::lock_guard guard(win32::WindowLock());
        wasVisible = window->visible;
    }
    switch (command) {
    case SW_HIDE:
        win32::HideNow(window);
        win32::DeactivateIfActive(handle);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        // ShowNow clears minimized, so the flag can be set only afterwards. A minimized window
        // still counts as visible.
        win32::ShowNow(window);
        win32::SdlMinimize(window->sdl);
        {
            std::lock_guard guard(win32::WindowLock());
            window->minimized = true;
        }
        win32::DeactivateIfActive(handle);
        break;
    // Every other command shows the window, and a top-level one is also focused and activated.
    // Children are shown without touching the activation.
    default:
        if (command == SW_RESTORE)
            win32::SdlRestore(window->sdl);
        win32::ShowNow(window);
        if (win32::IsTopLevel(*window)) {
            // Taken at once, without waiting for a window manager (there may be none).
            win32::SdlFocus(window->sdl);
            win32::Activate(window);
        }
        break;
    }
    return wasVisible ? TRUE : FALSE;
}

LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(handle);
        return 0;
    case WM_PAINT:
        // A procedure that leaves WM_PAINT to this default never calls BeginPaint, so the flag has
        // to be cleared here or PaintMessage would report the window endlessly.
        if (auto window = win32::LookupWindow(handle)) {
            std::lock_guard guard(win32::WindowLock());
            window->needsPaint = false;
        }
        return 0;
    case WM_SYSKEYDOWN: {
        // Alt+F4 closes a window that has a system menu.
        const bool altDown = (lParam & (LPARAM(1) << 29)) != 0;
        auto window = win32::LookupWindow(handle);
        // WM_CLOSE goes through the window's own procedure, which can decline to close; only the
        // default handling of WM_CLOSE destroys the window.
        if (window && wParam == static_cast<WPARAM>(VK_F4) && altDown && (window->style & WS_SYSMENU))
            win32::SendToWindow(window, WM_CLOSE, 0, 0);
        return 0;
    }
    default:
        return 0;
    }
}

BOOL SetPropA(HWND handle, LPCSTR name, HANDLE data)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "SetPropA", handle, name, data);
    auto window = win32::LookupWindow(handle);
    if (!window || name == nullptr) {
        SetLastError(call.Failed(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE));
        return FALSE;
    }
    std::lock_guard guard(win32::WindowLock());
    // Setting a name again replaces its value. Only the handle value is stored, and it goes away
    // with the window's record.
    window->properties[win32::FoldedName(name)] = data;
    return TRUE;
}

HANDLE GetPropA(HWND handle, LPCSTR name)
{
    auto window = win32::LookupWindow(handle);
    if (!window || name == nullptr)
        return nullptr;
    std::lock_guard guard(win32::WindowLock());
    auto it = window->properties.find(win32::FoldedName(name));
    // Null means either that the property is missing or that null was stored under the name.
    return it == window->properties.end() ? nullptr : it->second;
}

BOOL GetClientRect(HWND handle, LPRECT rect)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "GetClientRect", handle, rect);
    if (rect == nullptr) {
        SetLastError(call.Failed(ERROR_INVALID_PARAMETER));
        return FALSE;
    }
    int w = 0;
    int h = 0;
    // A handle that is not ours is taken as a native window id. The rectangle starts at 0, 0 in
    // both cases, so right and bottom are the width and height.
    if (auto window = win32::LookupWindow(handle)) {
        win32::SdlSize(window->sdl, &w, &h);
    } else if (!win32::StartVideo() ||
               !win32::NativeClientSize(win32::NativeDisplay(), reinterpret_cast<std::uintptr_t>(handle), &w, &h)) {
        SetLastError(call.Failed(ERROR_INVALID_WINDOW_HANDLE));
        return FALSE;
    }
    *rect = RECT{0, 0, w, h};
    return TRUE;
}

BOOL GetWindowRect(HWND handle, LPRECT rect)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "GetWindowRect", handle, rect);
    if (rect == nullptr) {
        SetLastError(call.Failed(ERROR_INVALID_PARAMETER));
        return FALSE;
    }
    auto window = win32::LookupWindow(handle);
    if (window && win32::IsTopLevel(*window)) {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
        // The borders are added around the inside: position 100, 100, size 640 by 480, a top
        // border of 30 and 5 on the other sides give 95, 70, 745, 585.
        win32::SdlPosition(window->sdl, &x, &y);
        win32::SdlSize(window->sdl, &w, &h);
        win32::SdlBorders(window->sdl, &top, &left, &bottom, &right);
        *rect = RECT{x - left, y - top, x + w + right, y + h + bottom};
        return TRUE;
    }
    if (!win32::StartVideo()) {
        SetLastError(call.Failed(ERROR_INVALID_WINDOW_HANDLE));
        return FALSE;
    }
    // Children use the native id in their record; for a foreign window the handle is the id.
    unsigned long native = window ? window->nativeWindow : reinterpret_cast<std::uintptr_t>(handle);
    if (!win32::NativeWindowRect(win32::NativeDisplay(), native, rect)) {
        SetLastError(call.Failed(ERROR_INVALID_WINDOW_HANDLE));
        return FALSE;
    }
    return TRUE;
}

HWND GetActiveWindow()
{
    std::lock_guard guard(win32::WindowLock());
    win32::WindowTable& table = win32::Table();
    // activeWindow is shared by the whole process, so a thread that does not own the active window
    // gets null.
    auto it = table.windows.find(table.activeWindow);
    if (it == table.windows.end() || it->second->threadId != GetCurrentThreadId())
        return nullptr;
    return table.activeWindow;
}

BOOL IsIconic(HWND handle)
{
    auto window = win32::LookupWindow(handle);
    if (!window)
        return FALSE;
    std::lock_guard guard(win32::WindowLock());
    return window->minimized ? TRUE : FALSE;
}

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint)
{
    auto window = win32::OwnWindow(handle);
    if (!window || paint == nullptr)
        return nullptr;
    *paint = PAINTSTRUCT{};
    paint->hdc = window->paintContext;
    paint->fErase = TRUE;
    // Called before the lock is taken, because it locks WindowLock itself. The area to paint is
    // the whole client area, as no smaller region is tracked.
    GetClientRect(handle, &paint->rcPaint);
    std::lock_guard guard(win32::WindowLock());
    window->needsPaint = false;
    return window->paintContext;
}

// There is nothing to release: the paint context belongs to the window and lasts as long as it
// does.
BOOL EndPaint(HWND handle, const PAINTSTRUCT*) { return IsWindow(handle); }

HWND WindowFromDC(HDC dc)
{
    // Unlink removes a window's context, so the context of a destroyed window gives null.
    std::lock_guard guard(win32::WindowLock());
    auto& contexts = win32::Table().paintContexts;
    auto it = contexts.find(dc);
    return it == contexts.end() ? nullptr : it->second;
}

HGDIOBJ GetStockObject(int object)
{
    // Only the stock objects 0 to 4 pass, giving 0x100 to 0x104. The offset keeps WHITE_BRUSH,
    // which is 0, from looking like a null result.
    if (object < WHITE_BRUSH || object > BLACK_BRUSH)
        return nullptr;
    // Brushes are only named, never painted with: the SDL windows are drawn by OpenGL.
    return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(0x100 + object));
}

BOOL PostMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    const platform::DebugCall call(platform::DebugChannel::win32, "PostMessageA", handle, message, wParam, lParam);
    // Without a window the message goes to the calling thread's own queue.
    if (handle == nullptr)
        return PostThreadMessageA(GetCurrentThreadId(), message, wParam, lParam);
    auto window = win32::LookupWindow(handle);
    // The message goes to the thread that created the window, so other threads may post to it. A
    // failed post is reported as a bad window handle too.
    if (!window || !win32::PostToThread(window->threadId, handle, message, wParam, lParam)) {
        SetLastError(call.Failed(ERROR_INVALID_WINDOW_HANDLE));
        return FALSE;
    }
    return TRUE;
}
