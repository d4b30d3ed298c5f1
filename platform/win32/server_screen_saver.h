// The X server's own screen saver and display power saving, which the desktop's
// screen-saver switch (SPI_SETSCREENSAVEACTIVE) turns off and on for the whole display.
#pragma once

namespace win32 {

// Whether the server would start its screen saver (a timeout is set); false without a display.
bool ServerScreenSaverActive(bool* active);
// Off: the timeout and power saving as they are now are kept aside, the timeout becomes 0,
// power saving stops and a blanked screen shows again. On: a server without a timeout gets
// the one kept aside, or its default when none was; power saving that was on goes on again.
// False without a display.
bool SetServerScreenSaver(bool active);

} // namespace win32
