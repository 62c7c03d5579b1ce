// One preference record per user, created with the defaults on first read.
#pragma once

#include "store/database.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace wexly {

struct SettingsRecord {
    bool notifications = true;
    bool auto_save = true;
    std::string theme = "dark";
    std::string language = "en";
    std::string ai_model = "wexly-local";
    double ai_temperature = 0.7;
    std::int64_t revision = 1;
};

nlohmann::json to_json(const SettingsRecord& settings);

class SettingsRepository {
public:
    SettingsRepository(Connection& connection, std::string user_id)
        : db_(connection), user_id_(std::move(user_id)) {}

    // The user's settings; the defaults are stored on first use.
    SettingsRecord get();
    // Stores `settings` as the next revision of the ones read.
    void save(SettingsRecord& settings);

private:
    Connection& db_;
    std::string user_id_;
};

}  // namespace wexly
