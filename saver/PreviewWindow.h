// The preview: the splash picture stretched over a child window that fills the window the
// display settings give, until that window goes away.
#pragma once

#include <saver/CPicture.h>

#include <platform/win32.h>

// The preview's picture while its window exists.
extern CPicture* gPreviewPicture;

// Shows the preview in parent and returns once the preview window is destroyed; at once
// when it cannot be made (no parent, a parent that is gone, no picture).
void RunPreview(HINSTANCE instance, HWND parent);

LRESULT CALLBACK PreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
