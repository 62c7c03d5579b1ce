// The form an e-mail address must have to be registered.
#pragma once

#include <string>

namespace wexly {

// A pragmatic check: one "@", a non-empty local part, a dotted domain, no blanks or controls.
bool is_valid_email(const std::string& email);

}  // namespace wexly
