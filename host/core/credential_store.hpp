// Where the session token is kept: the system's credential store, or memory for one run.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace wexly {

// Each operation calls `done` exactly once, possibly later, with an error text or nothing.
class CredentialStore {
public:
    using Error = std::optional<std::string>;
    using GetDone = std::function<void(Error, std::optional<std::string> value)>;
    using Done = std::function<void(Error)>;

    virtual ~CredentialStore() = default;
    virtual void get(const std::string& key, GetDone done) = 0;
    virtual void set(const std::string& key, const std::string& value, Done done) = 0;
    virtual void remove(const std::string& key, Done done) = 0;
};

// Lives as long as the process; nothing reaches the disk.
class MemoryCredentialStore final : public CredentialStore {
public:
    void get(const std::string& key, GetDone done) override;
    void set(const std::string& key, const std::string& value, Done done) override;
    void remove(const std::string& key, Done done) override;

private:
    std::map<std::string, std::string> values_;
};

}  // namespace wexly
