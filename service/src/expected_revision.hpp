// Conditional writes: which stored revisions a write was made against (the request's If-Match),
// and the refusal when the record has moved on since.
#pragma once

#include "errors.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wexly {

class ExpectedRevision {
public:
    // No condition: the write is carried out whatever the stored revision (last writer wins).
    ExpectedRevision() = default;
    // From an If-Match header: "*", or a list of tags each naming a revision ("3", "3", "4").
    // Weak tags never match. Anything else is refused with 400.
    static ExpectedRevision from_if_match(std::string_view header);

    bool accepts(std::int64_t revision) const;

private:
    bool any_ = true;
    std::vector<std::int64_t> revisions_;
};

// 412: the record was changed elsewhere; the answer carries the stored record so the writer can
// show it and decide.
class StaleRecord : public ApiError {
public:
    StaleRecord(const std::string& detail, nlohmann::json current)
        : ApiError(412, detail), current_(std::move(current)) {}
    const nlohmann::json& current() const { return current_; }

private:
    nlohmann::json current_;
};

// Refuses the write unless `expected` accepts the record's stored revision.
template <class Record>
void require_revision(const ExpectedRevision& expected, const Record& stored, const std::string& kind) {
    if (!expected.accepts(stored.revision))
        throw StaleRecord("This " + kind + " was changed elsewhere", to_json(stored));
}

}  // namespace wexly
