// Calendar arithmetic on "YYYY-MM-DD" dates, the form the store keeps due dates in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace wexly::assistant {

// The date moved by whole days; an unreadable date comes back unchanged.
std::string add_days(const std::string& date, int days);

// Days from `date` to the next day (that day included) whose weekday is `weekday`, 0 = Sunday;
// 0 for an unreadable date.
int days_until_weekday(const std::string& date, int weekday);

// The user's own date, given the service's (UTC) date and the English weekday the user's clock shows
// ("Monday"): the one of yesterday, today and tomorrow that falls on that weekday, or the service's
// date when the weekday is unknown.
std::string local_date(const std::string& service_date, std::string_view weekday_name);

}  // namespace wexly::assistant
