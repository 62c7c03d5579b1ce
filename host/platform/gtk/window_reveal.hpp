// The window stays hidden until the page's first screen is drawn, so the first frame a person sees is the
// real one; a page that never says so, fails to load or loses its web process is shown all the same.
#pragma once

#include <chrono>

#include "platform/gtk/session.hpp"

namespace wexly::gtk {

// From the moment the page's document arrives: long beside drawing a screen on a machine busy with other work
// (a failed load or a lost web process shows the window at once; this is for a page that never draws).
inline constexpr std::chrono::milliseconds kDrawTimeout{10000};
// From the start, for an engine that never brings the page up at all.
inline constexpr std::chrono::milliseconds kStartTimeout{20000};

// Adds the page script that says when the first screen is drawn, and shows the window when it does.
void reveal_window_when_drawn(WebKitUserContentManager* manager, Session& session);

// Shows the window when the page fails, or when it has not said it is drawn within the time-outs.
void reveal_window_at_the_latest(Session& session);

}  // namespace wexly::gtk
