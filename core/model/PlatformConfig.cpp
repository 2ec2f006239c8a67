/*
 * Loads the platform's domains, hosts and namespace from a JSON file into one shared object. The
 * constructor turns an exception from the load into an error text, so callers have to ask IsValid
 * before relying on the values.
 */
#include "PlatformConfig.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <cpprest/json.h>

#include "ReadJsonField.h"

namespace
{
const char* const PlatformFileName = "platform.cfg";

// Throws for an absent, non-text or empty value, which ends the load at that key.
wxString RequiredText(const web::json::object& object, const char* key)
{
    wxString text;
    if (!ReadJsonField(object, key, text) || text.empty())
        throw std::runtime_error(std::string("\"") + key + "\" is missing or empty");
    return text.Lower();
}
}

const PlatformConfig& PlatformConfig::Instance()
{
    // Constructed once even when several threads arrive together; a failed load is kept and not
    // tried again.
    static const PlatformConfig instance(PlatformFileName);
    return instance;
}

PlatformConfig::PlatformConfig(const std::string& path)
{
    try
    {
        Load(path);
    }
    catch (const std::exception& e)
    {
        error_ = "The platform file \"" + path + "\" cannot be used: " + e.what();
    }
}

void PlatformConfig::Load(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("it cannot be opened");
    std::stringstream content;
    content << file.rdbuf();
    const web::json::value root = web::json::value::parse(content.str());
    const web::json::object& object = root.as_object();
    // A throw leaves the object partly filled: with shopHost missing, both domains are set and the
    // later fields stay empty.
    platformDomain_ = RequiredText(object, "platformDomain");
    sisterDomain_ = RequiredText(object, "sisterDomain");
    shopHost_ = RequiredText(object, "shopHost");
    touchHost_ = RequiredText(object, "touchHost");
    jumpHost_ = RequiredText(object, "jumpHost");
    mobileHost_ = RequiredText(object, "mobileHost");
    xmppExtensionNamespace_ = RequiredText(object, "xmppExtensionNamespace");
    // Kept as written: a path's letter case matters.
    ReadJsonField(object, "phraseTemplateAddress", phraseTemplateAddress_);
}
