#pragma once

#include <string>

#include <cpprest/json.h>
#include <wx/longlong.h>
#include <wx/string.h>

// The base of every JSON reply parser. The request pipeline hands it the reply (the IM
// envelope's "data", or the whole reply of the platform servers); the engine's dispatch
// writes the response code and the error text shown to the user.
class IMsgResult
{
public:
    IMsgResult() = default;
    IMsgResult(const IMsgResult&) = default;
    IMsgResult& operator=(const IMsgResult&) = default;
    virtual ~IMsgResult() = default;

    // Runs the parser; the reply counts as parsed only when it returned normally. Parser
    // exceptions propagate.
    virtual void ParseInternal(const web::json::value& value);
    // The whole IM reply object, before ParseInternal gets its "data".
    virtual void ParseInternalObject(const web::json::object& object) {}
    virtual void ParseInternalResult(const web::json::value& value) = 0;

    void SetErrorInfo(wxString text) { errorInfo_ = std::move(text); }
    wxString GetErrorInfo() const { return errorInfo_; }
    void SetCookie(wxString cookie) { cookie_ = std::move(cookie); }
    wxString GetCookie() const { return cookie_; }
    void SetResponseCode(int code) { responseCode_ = code; }
    int GetResponseCode() const { return responseCode_; }
    bool IsHttpOk() const { return parsed_; }
    // The IM server ends the login with a response code from 505 to 511: the request must not
    // be repeated, nor the connection renewed, since every further one meets the same answer.
    static bool EndsTheLogin(int responseCode) { return responseCode >= 505 && responseCode <= 511; }
    bool EndedTheLogin() const { return EndsTheLogin(responseCode_); }

    // Typed member readers for parsers: false, output untouched, when the key is absent or
    // the member of another kind.
    static bool Parse(const web::json::object& object, const utility::string_t& key, web::json::value& out);
    static bool Parse(const web::json::object& object, const utility::string_t& key, wxString& out);
    static bool Parse(const web::json::object& object, const utility::string_t& key, std::wstring& out);
    static bool Parse(const web::json::object& object, const utility::string_t& key, int& out);
    static bool Parse(const web::json::object& object, const utility::string_t& key, double& out);
    static bool Parse(const web::json::object& object, const utility::string_t& key, bool& out);
    static bool Parse(const web::json::object& object, const utility::string_t& key, wxLongLongNative& out);

private:
    bool parsed_ = false;
    int responseCode_ = -1;
    wxString errorInfo_;
    wxString cookie_;
};
