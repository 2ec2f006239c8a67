#pragma once

// The status of the login callback; the values travel as integers. The payload (wxAny) of
// each value is named beside it.
enum LoginStatus : int
{
    LOGIN_FAILED = 0,            // wxString error text
    LOGIN_FAILED_CLOSE = 1,      // wxString; the login window closes (not sent by the engine)
    LOGIN_CAPTCHA_IMAGE = 2,     // the captcha picture
    LOGIN_ELSEWHERE = 3,         // nothing; the account is logged in on another device
    LOGIN_PHONE_PASSED = 4,      // int 33
    LOGIN_CONNECTED = 5,         // int 100; the first XMPP connection is open
    LOGIN_PHONE_DONE = 6,        // wxString cookie
    LOGIN_LOCKED = 7,            // wxString message
    LOGIN_FAILED_RETRY = 8,      // wxString; controls re-enabled (not sent by the engine)
    LOGIN_NEED_CAPTCHA = 9,      // wxString captcha keywords
};
