/*
 * Reads four 16-byte blocks from a JSON file of hexadecimal texts. The constructor runs the load
 * and turns any standard exception into an error text, so building a store does not throw for a
 * bad file; callers learn of it through IsValid.
 */
#include "KeyStore.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <cpprest/json.h>

namespace
{
const char* const KeysFileName = "keys.cfg";

// Gives 0 to 15 for a digit in either case, and -1 for any other character.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

KeyStore::Block ReadBlock(const web::json::object& keys, const std::string& name)
{
    const auto found = keys.find(name);
    if (found == keys.end() || !found->second.is_string())
        throw std::runtime_error("\"" + name + "\" is missing or not a text");
    const std::string hex = found->second.as_string();
    KeyStore::Block block{};
    // Two digits make one byte, so this check also keeps the index 2 * i + 1 below inside the
    // text.
    if (hex.size() != block.size() * 2)
        throw std::runtime_error("\"" + name + "\" must be 32 hexadecimal digits");
    for (size_t i = 0; i < block.size(); ++i)
    {
        const int high = HexDigit(hex[2 * i]);
        const int low = HexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            throw std::runtime_error("\"" + name + "\" must be 32 hexadecimal digits");
        // For "a3", high is 10 and low is 3, giving 10 * 16 + 3 = 163.
        block[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return block;
}
}

const KeyStore& KeyStore::Instance()
{
    // The name is relative, so the program must be in its installation folder before the first
    // call. A failed load is kept and not retried.
    static const KeyStore instance(KeysFileName);
    return instance;
}

KeyStore::KeyStore(const std::string& path)
{
    try
    {
        Load(path);
    }
    catch (const std::exception& e)
    {
        // Load fills the blocks one by one, so a failure at "logKey" would otherwise leave the two
        // text blocks set.
        textKey_ = textIv_ = logKey_ = logIv_ = Block{};
        error_ = "The key file \"" + path + "\" cannot be used: " + e.what();
    }
}

void KeyStore::Load(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("it cannot be opened");
    std::stringstream content;
    content << file.rdbuf();
    const web::json::value root = web::json::value::parse(content.str());
    if (!root.is_object())
        throw std::runtime_error("it is not a JSON object");
    const web::json::object& keys = root.as_object();
    textKey_ = ReadBlock(keys, "textKey");
    textIv_ = ReadBlock(keys, "textIv");
    logKey_ = ReadBlock(keys, "logKey");
    logIv_ = ReadBlock(keys, "logIv");
}
