// Lets the page hand an address to the system only just after the person at the window did something, so a
// page cannot open browser tabs or mail drafts on its own.
#pragma once

#include <chrono>
#include <optional>

namespace wexly {

class LaunchGate {
public:
    using Clock = std::chrono::steady_clock;
    // How long a click or key press lets one launch through.
    static constexpr auto kGestureWindow = std::chrono::milliseconds(1500);

    // A press of a mouse button or a key inside the window.
    void note_user_input(Clock::time_point when) { last_input_ = when; }

    // True at most once per input, and only within kGestureWindow of it.
    bool try_launch(Clock::time_point when) {
        if (!last_input_ || when < *last_input_ || when - *last_input_ > kGestureWindow) return false;
        last_input_.reset();
        return true;
    }

private:
    std::optional<Clock::time_point> last_input_;
};

}  // namespace wexly
