/*
 * Builds notice stanzas in two layers: Push and MessageSync make the JSON data for their kind, and
 * Notice wraps it in the iq envelope. All functions are stateless, and the caller supplies the ids
 * and sends the result.
 */
#include "NoticeStanzas.h"

#include <cpprest/json.h>

std::string NoticeStanzas::Namespace(const std::string& extensionNamespace)
{
    // "urn:x" becomes "urn:x/notice". XmppTestServer forms the same suffix itself to recognise ack
    // requests, so the two must change together.
    return extensionNamespace + "/notice";
}

XmlElement NoticeStanzas::Notice(const std::string& extensionNamespace, const std::string& domain,
                                 const std::string& id, const std::string& to, const std::string& kind,
                                 const std::string& json)
{
    const std::string ns = Namespace(extensionNamespace);
    XmlElement iq("iq");
    iq.SetAttr("type", "set");
    iq.SetAttr("id", id);
    iq.SetAttr("from", domain);
    iq.SetAttr("to", to);
    // The children are given the notice's namespace too, so a lookup by name and namespace finds
    // them. `notice` refers to the child inside `iq`, so filling it fills the stanza.
    XmlElement& notice = iq.AddChild("notice", ns);
    notice.AddChild("type", ns).SetText(kind);
    notice.AddChild("data", ns).SetText(json);
    return iq;
}

XmlElement NoticeStanzas::Push(const std::string& extensionNamespace, const std::string& domain,
                               const std::string& id, const std::string& to, const std::string& noticeId)
{
    web::json::value data = web::json::value::object();
    data["id"] = web::json::value::string(noticeId);
    // Serialising through the JSON library escapes quotes and backslashes in the id.
    return Notice(extensionNamespace, domain, id, to, "push", data.serialize());
}

XmlElement NoticeStanzas::MessageSync(const std::string& extensionNamespace, const std::string& domain,
                                      const std::string& id, const std::string& to, const std::string& messageId)
{
    web::json::value data = web::json::value::object();
    // `id` names only the iq stanza; the chat message it tells of has its own id, carried in the
    // data.
    data["id"] = web::json::value::string(messageId);
    data["to"] = web::json::value::string(to);
    data["subject"] = web::json::value::string("chat");
    data["body"] = web::json::value::string("");
    return Notice(extensionNamespace, domain, id, to, "message-sync", data.serialize());
}
