#pragma once

#include <wx/buffer.h>
#include <wx/string.h>

// AES-128-CTR over UTF-8 text, Base64 outside. One key and IV pair for texts that are stored
// or sent encrypted (shared with the IM server, also the databases' key), one for log lines.
// Without a usable "keys.cfg" every operation answers an empty text.
class Encryptor
{
public:
    static wxString EncryptText(const wxString& plain);
    static wxString DecryptText(const wxString& base64);
    static wxString EncryptLogText(const wxString& message);
    static wxString DecryptLogText(const wxString& base64);
    // The 16 bytes of the text key; empty when the keys are not available.
    static wxMemoryBuffer GetEncryptionKey();

    Encryptor& operator=(const Encryptor&) { return *this; }
};
