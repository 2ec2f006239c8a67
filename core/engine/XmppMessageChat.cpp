/*
 * Checks extension keys as XML names before storing them, because the stanza builder writes each
 * key as an element name.
 */
#include "XmppMessageChat.h"

#include <algorithm>

#include "XmlWriter.h"

namespace CoreXmpp
{
bool XmppMessageChat::SetExtensions(const std::map<std::string, std::string>& extensions)
{
    const bool named = std::all_of(extensions.begin(), extensions.end(),
                                   [](const auto& entry) { return XmlWriter::IsName(entry.first); });
    // One bad key rejects the whole set and keeps the earlier extensions; an empty set passes and
    // clears them.
    if (named)
        extensions_ = extensions;
    return named;
}
}
