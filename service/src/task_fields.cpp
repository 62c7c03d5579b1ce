// Due dates are kept exactly as sent, so the check is on their form and on the calendar only.
#include "task_fields.hpp"

#include <regex>

namespace wexly {

bool is_due_date(const std::string& text) {
    static const std::regex form(
        R"((\d{4})-(\d{2})-(\d{2})([T ]([01]\d|2[0-3]):[0-5]\d(:[0-5]\d(\.\d{1,9})?)?(Z|[+-]([01]\d|2[0-3]):?[0-5]\d)?)?)");
    std::smatch parts;
    if (!std::regex_match(text, parts, form)) return false;
    int year = std::stoi(parts[1]), month = std::stoi(parts[2]), day = std::stoi(parts[3]);
    if (month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= (month == 2 && !leap ? 28 : kDays[month - 1]);
}

}  // namespace wexly
