// Calendar arithmetic over std::chrono's civil calendar.
#include "assistant/calendar_days.hpp"

#include <array>
#include <chrono>
#include <cstdio>

#include "assistant/text_tools.hpp"

namespace wexly::assistant {

namespace {

// Needs at least ten characters, reads three numbers and ignores what follows the day, so a time
// after the date does no harm. A day the calendar lacks, such as the 30th of February, fails ok()
// and comes back empty.
std::optional<std::chrono::sys_days> read_date(const std::string& date) {
    using namespace std::chrono;
    int y = 0;
    unsigned m = 0, d = 0;
    if (date.size() < 10 || std::sscanf(date.c_str(), "%4d-%2u-%2u", &y, &m, &d) != 3) return std::nullopt;
    const year_month_day day{year{y}, month{m}, std::chrono::day{d}};
    if (!day.ok()) return std::nullopt;
    return sys_days{day};
}

std::string written(std::chrono::sys_days days) {
    const std::chrono::year_month_day day{days};
    char out[32];  // room for any int year, though dates here have four digits
    std::snprintf(out, sizeof out, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return out;
}

// Positions match weekday::c_encoding(), 0 = Sunday, because local_date uses that value as the
// index. Lower case, like the name it is compared with.
constexpr std::array<std::string_view, 7> kWeekdays = {"sunday",   "monday", "tuesday", "wednesday",
                                                       "thursday", "friday", "saturday"};

}  // namespace

std::string add_days(const std::string& date, int days) {
    const auto day = read_date(date);
    return day ? written(*day + std::chrono::days{days}) : date;
}

int days_until_weekday(const std::string& date, int weekday) {
    const auto day = read_date(date);
    if (!day) return 0;
    const int today = static_cast<int>(std::chrono::weekday{*day}.c_encoding());
    // C++ % keeps the sign of its left side, hence the 7 added before the second %. From Friday
    // (5) to Monday (1): -4 % 7 is -4, plus 7 is 3 days.
    return ((weekday - today) % 7 + 7) % 7;
}

std::string local_date(const std::string& service_date, std::string_view weekday_name) {
    const auto day = read_date(service_date);
    const auto name = lower_ascii(trim(weekday_name));
    if (!day) return service_date;
    // Three days in a row have three different weekdays, so at most one matches. With a Wednesday
    // service date and "Tuesday", shift 0 fails and -1 gives the day before.
    for (const int shift : {0, -1, 1}) {
        const auto candidate = *day + std::chrono::days{shift};
        if (kWeekdays[std::chrono::weekday{candidate}.c_encoding()] == name) return written(candidate);
    }
    return service_date;
}

}  // namespace wexly::assistant
