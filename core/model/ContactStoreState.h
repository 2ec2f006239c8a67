#pragma once

#include <wx/string.h>

// What the local message store holds of a recent contact: read before the registry is locked,
// so that a store busy with a burst never keeps the registry from its readers.
struct ContactStoreState
{
    // The contact's largest stored sequence number; empty when none.
    wxString lastSeq;
    // Whether the contact's last message, as the server lists it, is stored.
    bool lastMessageStored = false;
};
