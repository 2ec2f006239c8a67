#pragma once

#include <wx/string.h>

class KeyStore;

// The checks of the login window's fields and of the phone window's code fields, and the texts
// they show. No window is needed to ask them: the windows pass what their fields hold and show
// the answer.
class LoginFieldChecks
{
public:
    // Whether a field may be sent, and the text the message row shows about it (a field may be
    // valid and still carry a warning).
    struct Verdict
    {
        bool valid = false;
        wxString message;
    };

    // What the login window's fields hold when the merchant asks to log in.
    struct LoginFields
    {
        wxString account;
        wxString password;
        bool captchaShown = false;
        wxString captcha;
    };

    // An all-digit account of another length than a mobile number is only warned about: the
    // platform also knows numeric account names.
    static Verdict Account(const wxString& account);
    static Verdict Password(const wxString& password);
    static Verdict Captcha(const wxString& captcha);
    // The text a login attempt shows first: the missing fields, then a broken configuration;
    // empty when the login may go on.
    static wxString BeforeLogin(const LoginFields& fields);
    // The text about the first missing field; empty when every field is there.
    static wxString MissingField(const LoginFields& fields);
    // Names the configuration file that makes a login impossible; empty when both are usable.
    static wxString BrokenConfiguration();
    // The same for servers read or not from "im.cfg" and the keys of a "keys.cfg".
    static wxString BrokenConfiguration(bool serversLoaded, const KeyStore& keys);
    // Only trailing blanks go: a leading one may belong to the password.
    static wxString PasswordToSend(wxString password);

    // The six-digit form of an SMS code.
    static bool IsPhoneCodeForm(const wxString& code);
    static Verdict PhoneCode(const wxString& code);
    // Asking for an SMS code needs the picture captcha typed; without the picture's keywords
    // the request still goes, with a warning, and the platform refuses it.
    static Verdict BeforeSendingPhoneCode(const wxString& captcha, const wxString& captchaKeywords);
};
