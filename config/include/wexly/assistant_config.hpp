// Which engine answers the assistant's requests, and where a language-model server is reached.
#pragma once

#include <string>

namespace wexly {

// Where an OpenAI-compatible server answers: "http://127.0.0.1:11434/v1" is {false, "127.0.0.1",
// "11434", "/v1"}. Chat completions are asked for at path + "/chat/completions".
struct ModelServerUrl {
    bool https = false;
    std::string host;  // without the brackets of an IPv6 address
    std::string port;
    std::string path;  // "" or "/v1": no trailing slash

    // "127.0.0.1:11434": how the server is named in the texts users read.
    std::string address() const;
};

struct AssistantConfig {
    enum class Engine { builtin, openai };
    Engine engine = Engine::builtin;
    ModelServerUrl server;  // set when engine is openai
    std::string model;      // set when engine is openai
    // The name of the environment variable that holds the server's key; empty for a server
    // that needs none. The key itself never appears in the configuration.
    std::string api_key_env;
    int timeout_s = 30;
    int max_tokens = 1024;
};

// False when `url` is not http(s)://HOST[:PORT][/PATH] without credentials, query or fragment.
bool parse_model_server_url(const std::string& url, ModelServerUrl& out);

}  // namespace wexly
