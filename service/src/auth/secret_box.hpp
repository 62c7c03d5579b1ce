// Seals secrets at rest (integration keys) with a key kept in its own 0600 file.
#pragma once

#include <sodium.h>

#include <array>
#include <filesystem>
#include <string>

namespace wexly {

class SecretBox {
public:
    // Reads the key file, or creates it with a fresh random key and mode 0600 when missing.
    explicit SecretBox(const std::filesystem::path& key_file);

    // base64 of nonce + ciphertext.
    std::string seal(const std::string& plain) const;
    // Throws when the text was not sealed with this key.
    std::string open(const std::string& sealed) const;

private:
    std::array<unsigned char, crypto_secretbox_KEYBYTES> key_{};
};

}  // namespace wexly
