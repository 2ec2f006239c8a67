#pragma once

#include <wx/string.h>

// One XMPP connection attempt: whom to log in, where, and how long to wait before judging it.
struct ConnConfig
{
    // The full JID with its resource.
    wxString jid;
    // Encrypted as Encryptor::EncryptText writes it; the bridge decrypts it when it connects.
    wxString password;
    wxString host;
    int port = 0;
    // Seconds of back-off between starting the attempt and judging it: 0 for a new login.
    int wait = 0;
};
