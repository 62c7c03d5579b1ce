// Finds a top-level window by title on the test display, reads its size and colours, clicks in it and asks it
// to close, as a user would.
#include "x11_window.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace wexly::testing_x11 {

namespace {

// Windows come and go while the tree is walked (menus, tooltips, a closing program): a request on one that
// just vanished fails with BadWindow, which Xlib's default handler would turn into the end of the test
// process.
int ignore_vanished_windows(::Display*, XErrorEvent*) { return 0; }

}  // namespace

Display::Display() : display_(XOpenDisplay(nullptr)) { XSetErrorHandler(ignore_vanished_windows); }

Display::~Display() {
    if (display_) XCloseDisplay(display_);
}

std::optional<::Window> Display::find_by_title(const std::string& title) {
    return search(DefaultRootWindow(display_), title);
}

std::optional<::Window> Display::search(::Window parent, const std::string& title) {
    ::Window root = 0;
    ::Window parent_of = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, parent, &root, &parent_of, &children, &count)) return std::nullopt;
    std::optional<::Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display_, children[i], &name) && name) {
            XWindowAttributes attributes{};
            // GTK also names its unmapped client-leader window; only the shown window counts.
            if (title == name && XGetWindowAttributes(display_, children[i], &attributes) &&
                attributes.map_state == IsViewable) {
                found = children[i];
            }
            XFree(name);
        }
        if (!found) found = search(children[i], title);
    }
    if (children) XFree(children);
    return found;
}

WindowSize Display::size_of(::Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    return {attributes.width, attributes.height};
}

unsigned long Display::colour_at(::Window window, int x, int y) {
    XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

void Display::click_center(::Window window) {
    const auto size = size_of(window);
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), size.width / 2, size.height / 2, &x,
                          &y, &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XFlush(display_);
}

void Display::press_key(const char* keysym_name) {
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym_name));
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XFlush(display_);
}

void Display::replace_text(::Window window, const std::string& text) {
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    const KeyCode control = XKeysymToKeycode(display_, XK_Control_L);
    XTestFakeKeyEvent(display_, control, True, CurrentTime);
    press_key("a");
    XTestFakeKeyEvent(display_, control, False, CurrentTime);
    for (const char c : text) {
        const std::string name = c == '/'   ? "slash"
                                 : c == '-' ? "minus"
                                 : c == '.' ? "period"
                                 : c == ' ' ? "space"
                                            : std::string(1, c);
        press_key(name.c_str());
    }
}

void Display::request_close(::Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);
}

}  // namespace wexly::testing_x11
