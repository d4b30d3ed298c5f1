/*
 * Works over the one X connection that XScreen opens; HostWindow and MapWatch borrow it, so the
 * XScreen must outlive them. A caller finds a window by title, turns it into root coordinates with
 * Area and passes these to Grab, whose picture then gives colours, means and PNG copies. Without a
 * display the lookups answer 0, false or empty, but Area needs a live connection and an existing
 * window.
 */
#include "XScreen.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The area counts in the picture's own pixels and must lie inside it, as At checks no bounds; step
// must be at least 1 for the loops to advance. Step 2 over 5 x 5 pixels reads columns and rows 0,
// 2 and 4, so 9 pixels.
MeanColour ScreenPicture::Mean(const ScreenArea& area, int step) const
{
    MeanColour mean;
    long count = 0;
    for (int y = area.y; y < area.y + area.height; y += step)
        for (int x = area.x; x < area.x + area.width; x += step) {
            const std::uint32_t p = At(x, y);
            mean.r += p >> 16 & 0xFF;
            mean.g += p >> 8 & 0xFF;
            mean.b += p & 0xFF;
            ++count;
        }
    // An empty area gives black instead of dividing zero by zero.
    if (count > 0) {
        mean.r /= count;
        mean.g /= count;
        mean.b /= count;
    }
    return mean;
}

bool ScreenPicture::SavePng(const std::filesystem::path& file) const
{
    // The intermediate picture lies beside the target, so a .ppm of the same name there is
    // overwritten and then removed.
    std::filesystem::path ppm = file;
    ppm.replace_extension(".ppm");
    {
        // The inner block closes the stream, so the whole picture is on disk before convert reads
        // it.
        std::ofstream out(ppm, std::ios::binary);
        out << "P6\n" << width << " " << height << "\n255\n";
        for (const std::uint32_t p : pixels) {
            const char rgb[3] = {char(p >> 16 & 0xFF), char(p >> 8 & 0xFF), char(p & 0xFF)};
            out.write(rgb, 3);
        }
    }
    const bool converted =
        std::system(("convert '" + ppm.string() + "' '" + file.string() + "'").c_str()) == 0;
    std::filesystem::remove(ppm);
    return converted;
}

XScreen::XScreen() : display(XOpenDisplay(nullptr)) {}

XScreen::~XScreen()
{
    if (display)
        XCloseDisplay(display);
}

XScreen::Window XScreen::Find(const char* title) { return display ? Find(DefaultRootWindow(display), title) : 0; }

XScreen::Window XScreen::WaitFor(const char* title, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    Window found = 0;
    // The look comes before the time check, so even a zero limit looks once; 120 ms looks at about
    // 0, 50, 100 and 150 ms.
    while (!(found = Find(title)) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return found;
}

// Walks the tree instead of querying the window itself, since a request naming a destroyed window
// raises an X error, which by default ends the process.
bool XScreen::Exists(Window window) { return display && Contains(DefaultRootWindow(display), window); }

ScreenArea XScreen::Area(Window window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    ::Window child = 0;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame; translating the window's own corner gives its place on the root.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

ScreenArea XScreen::Whole() { return display ? Area(DefaultRootWindow(display)) : ScreenArea{}; }

std::optional<ScreenPicture> XScreen::Grab(const ScreenArea& area)
{
    if (!display || area.width <= 0 || area.height <= 0)
        return std::nullopt;
    // Reading from the root includes the windows shown on it. The area must lie wholly on the
    // screen, or the server answers with an error.
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, area.width, area.height,
                              AllPlanes, ZPixmap);
    if (!image)
        return std::nullopt;
    ScreenPicture picture{area.width, area.height, {}};
    picture.pixels.reserve(static_cast<std::size_t>(area.width) * area.height);
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            picture.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return picture;
}

std::map<std::uint32_t, long> XScreen::Colours(const ScreenArea& area)
{
    std::map<std::uint32_t, long> colours;
    if (const auto picture = Grab(area))
        for (const std::uint32_t p : picture->pixels)
            ++colours[p];
    return colours;
}

bool XScreen::Contains(Window parentWindow, Window wanted)
{
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    bool found = false;
    if (XQueryTree(display, parentWindow, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = children[i] == wanted || Contains(children[i], wanted);
        if (children)
            XFree(children);
    }
    return found;
}

XScreen::Window XScreen::Find(Window window, const char* title)
{
    char* name = nullptr;
    XWindowAttributes attributes{};
    // IsViewable also requires every ancestor to be mapped. A window is tested before its
    // children, so the outermost match on a branch wins.
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable &&
        XFetchName(display, window, &name) && name) {
        const bool same = std::string(name) == title;
        XFree(name);
        if (same)
            return window;
    }
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = Find(children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

HostWindow::HostWindow(XScreen& screen, const ScreenArea& area) : screen(screen)
{
    if (!screen.display)
        return;
    window = XCreateSimpleWindow(screen.display, DefaultRootWindow(screen.display), area.x, area.y, area.width,
                                 area.height, 0, 0, 0x000000);
    XMapWindow(screen.display, window);
    // Waits until the server has handled the mapping, so that other connections can find the
    // window from here on.
    XSync(screen.display, False);
}

void HostWindow::Destroy()
{
    if (window) {
        XDestroyWindow(screen.display, window);
        XSync(screen.display, False);
        // Clearing the handle makes a second call harmless, such as the destructor's after an
        // explicit Destroy.
        window = 0;
    }
}

MapWatch::MapWatch(XScreen& screen) : screen(screen)
{
    if (!screen.display)
        return;
    // This mask on the root reports its direct children only. The sync puts it in force before the
    // caller starts the program to be watched.
    XSelectInput(screen.display, DefaultRootWindow(screen.display), SubstructureNotifyMask);
    XSync(screen.display, False);
}

const std::vector<MapWatch::Change>& MapWatch::Changes()
{
    if (!screen.display)
        return changes;
    // The round trip fetches events the server has already sent, and XPending keeps XNextEvent
    // from blocking. The queue belongs to the connection, so two watches on one XScreen would take
    // each other's events.
    XSync(screen.display, False);
    while (XPending(screen.display)) {
        XEvent event{};
        XNextEvent(screen.display, &event);
        if (event.type == MapNotify)
            changes.push_back({event.xmap.window, true});
        else if (event.type == UnmapNotify)
            changes.push_back({event.xunmap.window, false});
    }
    return changes;
}
