// Finds a top-level window by title on the test display, reads its size and colours, clicks in it and asks it
// to close, as a user would.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>

namespace wexly::testing_x11 {

struct WindowSize {
    int width;
    int height;
};

class Display {
public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool is_open() const { return display_ != nullptr; }
    // The shown window with this title.
    std::optional<::Window> find_by_title(const std::string& title);
    WindowSize size_of(::Window window);
    // The colour shown at a point of the window, as 0xRRGGBB.
    unsigned long colour_at(::Window window, int x, int y);
    // A real press and release of the first mouse button at the window's centre, through the XTEST extension.
    void click_center(::Window window);
    // Gives the window the keyboard and types `text` (lower-case letters, digits, "/", "-", ".", " ")
    // through XTEST, after Control+A, as a user replacing a field's text would.
    void replace_text(::Window window, const std::string& text);
    // A press and release of one key by its keysym name ("Return", "Escape").
    void press_key(const char* keysym_name);
    // Sends WM_DELETE_WINDOW, what a window manager sends when the user clicks the close button.
    void request_close(::Window window);

private:
    std::optional<::Window> search(::Window parent, const std::string& title);

    ::Display* display_;
};

}  // namespace wexly::testing_x11
