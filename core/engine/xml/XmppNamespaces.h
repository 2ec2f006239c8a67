/*
 * Fixed namespace URIs that XmlWriter compares and writes as exact text, so one changed character
 * alters both what it recognises and what it sends.
 */
#pragma once

// Namespaces of the XMPP core protocol, shared by the client and the test platform's server.
namespace XmppNamespaces
{
inline constexpr const char* Client = "jabber:client";
// XmlWriter gives elements in this namespace the "stream:" prefix and no xmlns, relying on the
// declaration in the stream header.
inline constexpr const char* Stream = "http://etherx.jabber.org/streams";
inline constexpr const char* StreamErrors = "urn:ietf:params:xml:ns:xmpp-streams";
inline constexpr const char* Tls = "urn:ietf:params:xml:ns:xmpp-tls";
inline constexpr const char* Sasl = "urn:ietf:params:xml:ns:xmpp-sasl";
inline constexpr const char* Bind = "urn:ietf:params:xml:ns:xmpp-bind";
inline constexpr const char* Session = "urn:ietf:params:xml:ns:xmpp-session";
inline constexpr const char* Stanzas = "urn:ietf:params:xml:ns:xmpp-stanzas";
inline constexpr const char* Caps = "http://jabber.org/protocol/caps";
inline constexpr const char* LegacyDelay = "jabber:x:delay";
inline constexpr const char* Delay = "urn:xmpp:delay";
inline constexpr const char* Version = "jabber:iq:version";
inline constexpr const char* Xml = "http://www.w3.org/XML/1998/namespace";
}
