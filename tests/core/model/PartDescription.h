/*
 * Turns parsed message parts into short strings that a test can compare with a plain list, trying
 * one part type after another by cast and falling back to a fixed word for the rest.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MessageComplexPartBase.h"
#include "MessageEmojiPartBase.h"
#include "MessageImagePartBase.h"
#include "MessageTextPartBase.h"
#include "MessageWebAddressPartBase.h"
#include "MessageWelComePart.h"

// One short line per part, so a table row can state a whole parse: "text:...", "emo:code",
// "img:remote", "web:address", "welcome", "complex<kind>:text" with the attributes that are set.
inline std::string DescribePart(const std::shared_ptr<MessagePartBase>& part)
{
    // The first cast that fits decides, so a type derived from another one in this chain has to be
    // asked before it.
    if (std::dynamic_pointer_cast<MessageWelComePart>(part))
        return "welcome";
    if (auto text = std::dynamic_pointer_cast<MessageTextPartBase>(part))
        return "text:" + text->GetText().utf8_string();
    if (auto emoji = std::dynamic_pointer_cast<MessageEmojiPartBase>(part))
        return "emo:" + emoji->GetText().utf8_string();
    if (auto image = std::dynamic_pointer_cast<MessageImagePartBase>(part))
        return "img:" + image->GetRemote().utf8_string();
    if (auto address = std::dynamic_pointer_cast<MessageWebAddressPartBase>(part))
        return "web:" + address->GetAddress().utf8_string();
    auto complex = std::dynamic_pointer_cast<MessageComplexPartBase>(part);
    // A null pointer also ends up here, since every cast of it gives null.
    if (!complex)
        return "unknown";
    std::string description = "complex" + std::to_string(complex->GetKind()) + ":" + complex->GetText().utf8_string();
    // The fixed order of keys makes the result independent of the order in which attributes were
    // set. Kind 2 with text "a" and orderid 7 gives "complex2:a orderid=7". An empty value is left
    // out, just like an absent one.
    for (const char* key : {"productid", "producttype", "preline", "postline", "filename", "fileulr", "orderid",
                            "orderurl"})
    {
        const wxString value = complex->GetAttribute(key);
        if (!value.empty())
            description += std::string(" ") + key + "=" + value.utf8_string();
    }
    return description;
}

// Keeps the order and any repeats of the parts; no parts give an empty list.
inline std::vector<std::string> DescribeParts(const std::vector<std::shared_ptr<MessagePartBase>>& parts)
{
    std::vector<std::string> descriptions;
    for (const auto& part : parts)
        descriptions.push_back(DescribePart(part));
    return descriptions;
}
