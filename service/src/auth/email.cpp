// E-mail form check used by registration.
#include "auth/email.hpp"

namespace wexly {

bool is_valid_email(const std::string& email) {
    if (email.size() < 3 || email.size() > 254) return false;
    auto at = email.find('@');
    // The index of "@" equals the length of the local part, so this limits that part to 64 bytes.
    if (at == std::string::npos || at == 0 || email.find('@', at + 1) != std::string::npos || at > 64)
        return false;
    for (unsigned char c : email)
        if (c <= 0x20 || c == 0x7f || c == '<' || c == '>' || c == ',' || c == ';' || c == '"') return false;
    std::string domain = email.substr(at + 1);
    auto dot = domain.find('.');
    // An empty domain has no dot and fails the first test, so back() is not called on an empty
    // string.
    if (dot == std::string::npos || dot == 0 || domain.back() == '.' ||
        domain.find("..") != std::string::npos)
        return false;
    return true;
}

}  // namespace wexly
