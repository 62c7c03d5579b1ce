// Domain failures that handlers throw; the HTTP layer turns each into a status and {"detail": ...}.
#pragma once

#include <stdexcept>
#include <string>

namespace wexly {

class ApiError : public std::runtime_error {
public:
    ApiError(int status, const std::string& detail) : std::runtime_error(detail), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

inline ApiError not_found(const std::string& detail = "Not found") { return {404, detail}; }
inline ApiError conflict(const std::string& detail) { return {409, detail}; }
inline ApiError invalid(const std::string& detail) { return {422, detail}; }
inline ApiError unauthorized(const std::string& detail) { return {401, detail}; }
inline ApiError too_many_requests(const std::string& detail) { return {429, detail}; }

}  // namespace wexly
