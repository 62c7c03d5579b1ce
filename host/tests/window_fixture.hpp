// A private home for one run of the desktop program: its own config, data and cache folders, no Secret
// Service, and the system's handlers for web, mail and phone addresses replaced by a recorder.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host_process.hpp"
#include "x11_window.hpp"

namespace wexly::testing_host {

inline constexpr const char* kWindowTestKey = "window_test_key_0123456789";

class HostWindowTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void write_config(const std::string& text) const;
    // A configuration both programs accept, for a service on `port`; `members` adds or replaces settings.
    void write_service_config(int port, const nlohmann::json& members = nlohmann::json::object()) const;
    std::filesystem::path config_path() const { return home_ / "config" / "wexly" / "config.json"; }

    std::vector<std::string> environment(const char* probe = nullptr) const;
    // The same without a session bus, for a run that brings its own.
    std::vector<std::string> environment_with_own_bus(const char* probe) const;

    // Every address the program handed to the system so far, in order.
    std::vector<std::string> launched_addresses() const;

    static std::optional<::Window> wait_for_window(testing_x11::Display& display);
    // The shown window with this title (a dialog), waited for up to a minute.
    static std::optional<::Window> wait_for_title(testing_x11::Display& display, const std::string& title);

    // Closes the shown window "Wexly" as a user would; returns the host's exit status.
    static std::optional<int> close_window(HostProcess& host);

    std::filesystem::path home_;
};

}  // namespace wexly::testing_host
