// secretbox (XSalsa20-Poly1305) sealing and the key file's life cycle.
#include "auth/secret_box.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace wexly {

namespace {

// Loads or creates one symmetric key at construction, then seals and opens strings with it through
// libsodium. The constructor tries read_key first and turns to create_key when the file is
// missing; both fill key_, which seal and open then only read. A sealed text is base64 over the
// nonce followed by MAC and ciphertext, so open finds everything but the key in the text itself.
constexpr std::size_t kHexKeyLength = crypto_secretbox_KEYBYTES * 2;

std::runtime_error key_file_error(const std::filesystem::path& path, const std::string& what) {
    return std::runtime_error("secret key file " + path.string() + ": " + what);
}

// Returns false only for a missing file, which sends the constructor on to create one. Every other
// failure throws, because replacing an unreadable key with a new one would leave existing sealed
// texts unopenable.
bool read_key(const std::filesystem::path& path, unsigned char* key) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return false;
        throw key_file_error(path, std::strerror(errno));
    }
    // Room for the 64 digits and a CR LF ending; a file of 64 digits and a newline reads as 65
    // bytes and is trimmed to 64.
    char hex[kHexKeyLength + 2];
    ssize_t length = ::read(fd, hex, sizeof hex);
    ::close(fd);
    while (length > 0 && (hex[length - 1] == '\n' || hex[length - 1] == '\r')) --length;
    if (length != static_cast<ssize_t>(kHexKeyLength) ||
        sodium_hex2bin(key, crypto_secretbox_KEYBYTES, hex, kHexKeyLength, nullptr, nullptr, nullptr) != 0)
        throw key_file_error(path, "does not hold a 64-digit hex key");
    return true;
}

void create_key(const std::filesystem::path& path, unsigned char* key) {
    crypto_secretbox_keygen(key);
    char hex[kHexKeyLength + 1];
    sodium_bin2hex(hex, sizeof hex, key, crypto_secretbox_KEYBYTES);
    // Replaces the terminating zero with a line end, so the whole 65-byte array goes to the file.
    hex[kHexKeyLength] = '\n';
    // O_EXCL fails when the file already exists, so two processes starting together cannot
    // overwrite each other's key.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw key_file_error(path, std::strerror(errno));
    bool written = ::write(fd, hex, sizeof hex) == static_cast<ssize_t>(sizeof hex) && ::fsync(fd) == 0;
    ::close(fd);
    // A partly written file would make later starts throw in read_key, so it is removed.
    if (!written) {
        ::unlink(path.c_str());
        throw key_file_error(path, "could not be written");
    }
}

}  // namespace

SecretBox::SecretBox(const std::filesystem::path& key_file) {
    if (read_key(key_file, key_.data())) return;
    try {
        create_key(key_file, key_.data());
    } catch (const std::runtime_error&) {
        // Another process may have created it between our read and create.
        if (!read_key(key_file, key_.data())) throw;
    }
}

std::string SecretBox::seal(const std::string& plain) const {
    // With a 24-byte nonce and a 16-byte MAC, a 10-byte secret makes a 50-byte box.
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
    unsigned char* nonce = box.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                          key_.data());
    // The macro counts the terminating zero: 50 bytes need 69, and the resize below leaves 68
    // characters.
    std::string text(sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::string SecretBox::open(const std::string& sealed) const {
    std::vector<unsigned char> box(sealed.size());
    std::size_t length = 0;
    // The length check also keeps the subtraction below from wrapping around; exactly 40 bytes is
    // a sealed empty string.
    if (sodium_base642bin(box.data(), box.size(), sealed.data(), sealed.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        throw std::runtime_error("sealed secret is damaged");
    std::string plain(length - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                   box.data() + crypto_secretbox_NONCEBYTES,
                                   length - crypto_secretbox_NONCEBYTES, box.data(), key_.data()) != 0)
        throw std::runtime_error("sealed secret does not open with this key");
    return plain;
}

}  // namespace wexly
