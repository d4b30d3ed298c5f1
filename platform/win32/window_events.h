// What the message queue asks of the windows: SDL events turned into messages, painting,
// and the window procedures.
#pragma once

#include <platform/win32_window.h>

#include <optional>

namespace win32 {

// On the thread that runs SDL video: turns the SDL events that have arrived into posted and
// sent messages of the windows. Nothing on other threads.
void PumpWindowEvents();

// The file descriptor on which window-system events arrive for this thread (-1 for none).
int WindowEventDescriptor();
// Before GetMessageA blocks: sends what the window system holds buffered and gives how long
// the thread may sleep before the events must be pumped again (-1: until something arrives).
int PrepareWindowWait();

// A WM_PAINT of a window of this thread that needs painting and passes the filter.
std::optional<MSG> PaintMessage(HWND filter, UINT first, UINT last);

bool IsWindowOfThisThread(HWND window);

// Calls the window's procedure; 0 for a window that is not one.
LRESULT CallWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Drops the posted messages of a destroyed window from its thread's queue.
void DropWindowMessages(DWORD threadId, HWND window);

// Posts a window message into the queue of the thread that owns the window.
bool PostToThread(DWORD threadId, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Makes the calling thread's queue (the first message call of a thread does this).
void EnsureMessageQueue();

} // namespace win32
