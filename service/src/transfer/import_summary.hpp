// What an import made, and what it passed over and why: the answer to POST /api/import.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace wexly {

struct ImportSummary {
    struct Skipped {
        std::string name;  // a file in the archive, or "line N" of a CSV file
        std::string reason;
    };

    std::int64_t notes = 0;
    std::int64_t collections = 0;
    std::int64_t tasks = 0;
    std::int64_t documents = 0;
    std::int64_t conversations = 0;
    std::vector<Skipped> skipped;

    void skip(std::string name, std::string reason) {
        skipped.push_back({std::move(name), std::move(reason)});
    }

    nlohmann::json to_json() const {
        auto passed_over = nlohmann::json::array();
        for (const auto& s : skipped) passed_over.push_back({{"name", s.name}, {"reason", s.reason}});
        return {{"imported",
                 {{"notes", notes},
                  {"collections", collections},
                  {"tasks", tasks},
                  {"documents", documents},
                  {"conversations", conversations}}},
                {"skipped", std::move(passed_over)}};
    }
};

}  // namespace wexly
