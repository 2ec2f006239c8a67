#pragma once

#include "IMUserInfo.h"
#include "IMsgResult.h"

// The logged-in user's details. The service settings among them are mirrored into the
// user's settings, and "isAutoReply" switches the engine's keyword auto-reply.
class HttpResultQueryUserInfo : public IMsgResult
{
public:
    void ParseInternalResult(const web::json::value& value) override;

    IMUserInfo GetUserInfo() const { return info_; }

private:
    void ParseIdentity(const web::json::object& data);
    void ParseStatus(const web::json::object& data);
    void ParseServiceSettings(const web::json::object& data);
    void ParseRest(const web::json::object& data);
    // The number, stored in decimal under `settingKey` too; false when absent.
    static bool ReadSetting(const web::json::object& data, const char* key, const wxString& settingKey, int& out);
    static bool ReadSetting(const web::json::object& data, const char* key, const wxString& settingKey, wxString& out);

    IMUserInfo info_;
};
