// The change stream's lines as server-sent events.
#pragma once

#include "store/change_log.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wexly {

// "id: N" and the event's data line.
std::string change_frame(const ChangeEvent& event);
// Tells the reader to reload all it shows: events it asked for are no longer kept.
std::string resync_frame(std::int64_t id);
// Where the reader stands, with no event to hand over, and how soon to come back if cut off.
std::string position_frame(std::int64_t id);
inline constexpr std::string_view kKeepAliveFrame = ": keep-alive\n\n";

// An event as announced between instances (see the migrations' record_change); nothing when the
// payload is not one.
std::optional<ChangeEvent> change_from_announcement(std::string_view payload);

}  // namespace wexly
