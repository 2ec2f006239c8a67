#pragma once

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "XmlStreamParser.h"

// One stanza written as XML text in a "jabber:client" stream, for tests that push or feed it.
inline XmlElement ParseStanza(const std::string& xml)
{
    XmlStreamParser parser;
    std::optional<XmlElement> stanza;
    parser.SetHandlers([](const XmlElement&) {}, [&](const XmlElement& element) { stanza = element; }, [] {},
                       [](const std::string& reason) { ADD_FAILURE() << reason; });
    const std::string stream =
        "<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'>" + xml;
    parser.Feed(stream.data(), stream.size());
    EXPECT_TRUE(stanza.has_value()) << xml;
    return stanza.value_or(XmlElement("none"));
}
