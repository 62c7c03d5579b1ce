// One preference record per user, created with the defaults on first read.
#pragma once

#include "store/database.hpp"

#include <string>

namespace wexly {

struct SettingsRecord {
    bool notifications = true;
    bool auto_save = true;
    std::string theme = "dark";
    std::string language = "en";
    std::string ai_model = "wexly-local";
    double ai_temperature = 0.7;
};

class SettingsRepository {
public:
    explicit SettingsRepository(Connection& connection) : db_(connection) {}

    // The user's settings; the defaults are stored on first use.
    SettingsRecord get(const std::string& user_id);
    void save(const std::string& user_id, const SettingsRecord& settings);

private:
    Connection& db_;
};

}  // namespace wexly
