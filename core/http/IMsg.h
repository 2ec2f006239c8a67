#pragma once

#include <map>

#include <wx/string.h>

class IMsgResult;

// The operation of a request; answers are routed by it. The engine uses the values named
// here; the GUI program assigns every other value to its own requests.
enum MSG_TYPE : int
{
    MSG_GET_ALL_FRIENDS = 12,
    MSG_XMPP_ERROR = 34,
    MSG_QUERY_USER_INFO = 38,
    MSG_GET_SERVER_IPS = 65,
    MSG_PHONE_LOGIN = 66,
    MSG_SELLER_LOGIN = 68,
};

// The server a request goes to. Any value other than the two named ones means the IM
// server; the default 0 also marks an IM API call, which carries the IM token and version.
enum MSG_SERVER_TYPE : int
{
    SERVER_IM_API = 0,
    SERVER_KORVEX = 1,
    SERVER_PALMORA_IMG = 3,
};

// One HTTP API request as the requester describes it; the request pipeline turns it into the
// wire request and fills its reply parser.
class IMsg
{
public:
    struct PARAM_VALUE
    {
        wxString value;
        // False: kept on the message for the requester to read back, never sent.
        bool send = true;
    };
    using ParamMap = std::map<wxString, PARAM_VALUE>;

    IMsg() = default;
    IMsg(const IMsg&) = default;
    IMsg& operator=(const IMsg&) = default;
    virtual ~IMsg() = default;

    virtual void SetServerType(MSG_SERVER_TYPE type) = 0;
    virtual MSG_SERVER_TYPE GetServerType() = 0;
    virtual void SetAddress(const wxString& address) = 0;
    virtual wxString GetAddress() = 0;
    virtual void AddParam(const wxString& key, const wxString& value, bool send) = 0;
    virtual bool ReplaceParam(const wxString& key, const wxString& value, bool send) = 0;
    virtual wxString GetParam(const wxString& key) = 0;
    virtual wxString PackPostMsg() = 0;
    virtual void SetMsgResult(IMsgResult* result) = 0;
    virtual IMsgResult* GetMsgResult() = 0;
    virtual MSG_TYPE GetMsgType() = 0;
    virtual bool UseProxy() const = 0;
    virtual void UseProxy(bool use) = 0;
    virtual void UsePost(bool post) = 0;
    virtual bool IsPost() const = 0;
    virtual ParamMap GetParams() const = 0;
    virtual void SetUuid(const wxString& uuid) = 0;
    virtual wxString GetUuid() = 0;
    virtual void SetUiId(int id) = 0;
    virtual int GetUiId() = 0;
    virtual void SetUniqueToUi(bool unique) = 0;
    virtual bool GetUniqueToUi() = 0;
    virtual void SetSubUiId(int id) = 0;
    virtual int GetSubUiId() = 0;
    virtual void SetTokenCheck(bool check) = 0;
    virtual bool GetTokenCheck() = 0;
};
