#pragma once

#include "IMsg.h"

// The engine's request message. It owns its reply parser: deleting the message deletes the
// parser, so a message is never copied.
class HttpMessage : public IMsg
{
public:
    explicit HttpMessage(MSG_TYPE type);
    HttpMessage(const HttpMessage&) = delete;
    HttpMessage& operator=(const HttpMessage&) = delete;
    ~HttpMessage() override;

    void SetServerType(MSG_SERVER_TYPE type) override { serverType_ = type; }
    MSG_SERVER_TYPE GetServerType() override { return serverType_; }
    void SetAddress(const wxString& address) override { address_ = address; }
    wxString GetAddress() override { return address_; }
    // Keeps the first value of a key.
    void AddParam(const wxString& key, const wxString& value, bool send) override;
    // Answers false, changing nothing, when the key is absent.
    bool ReplaceParam(const wxString& key, const wxString& value, bool send) override;
    wxString GetParam(const wxString& key) override;
    // The sent parameters in key order as a form body, each pair followed by "&"; on the
    // proxy route as "params[key]=" with the value encrypted.
    wxString PackPostMsg() override;
    // Does not delete a parser set before.
    void SetMsgResult(IMsgResult* result) override { result_ = result; }
    IMsgResult* GetMsgResult() override { return result_; }
    MSG_TYPE GetMsgType() override { return type_; }
    bool UseProxy() const override { return useProxy_; }
    void UseProxy(bool use) override { useProxy_ = use; }
    void UsePost(bool post) override { isPost_ = post; }
    bool IsPost() const override { return isPost_; }
    ParamMap GetParams() const override { return params_; }
    void SetUuid(const wxString& uuid) override { uuid_ = uuid; }
    wxString GetUuid() override { return uuid_; }
    void SetUiId(int id) override { uiId_ = id; }
    int GetUiId() override { return uiId_; }
    void SetUniqueToUi(bool unique) override { uniqueToUi_ = unique; }
    bool GetUniqueToUi() override { return uniqueToUi_; }
    void SetSubUiId(int id) override { subUiId_ = id; }
    int GetSubUiId() override { return subUiId_; }
    void SetTokenCheck(bool check) override { tokenCheck_ = check; }
    bool GetTokenCheck() override { return tokenCheck_; }

private:
    MSG_SERVER_TYPE serverType_ = SERVER_IM_API;
    bool useProxy_ = false;
    MSG_TYPE type_;
    wxString address_;
    ParamMap params_;
    bool isPost_ = true;
    IMsgResult* result_ = nullptr;
    wxString uuid_;
    bool uniqueToUi_ = true;
    int uiId_ = 0;
    int subUiId_ = 0;
    bool tokenCheck_ = true;
};
