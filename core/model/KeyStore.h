#pragma once

#include <array>
#include <cstdint>
#include <string>

// The four AES values of the client, read from "keys.cfg" in the installation folder (the
// working directory of every program). They are shared with the IM server, so they are
// configuration, never literals in the code.
class KeyStore
{
public:
    using Block = std::array<std::uint8_t, 16>;

    // Loaded once, on first use, from "keys.cfg" in the working directory.
    static const KeyStore& Instance();

    explicit KeyStore(const std::string& path);

    bool IsValid() const { return error_.empty(); }
    // Why the file could not be used; empty when it was.
    const std::string& GetError() const { return error_; }

    const Block& TextKey() const { return textKey_; }
    const Block& TextIv() const { return textIv_; }
    const Block& LogKey() const { return logKey_; }
    const Block& LogIv() const { return logIv_; }

private:
    void Load(const std::string& path);

    Block textKey_{};
    Block textIv_{};
    Block logKey_{};
    Block logIv_{};
    std::string error_;
};
