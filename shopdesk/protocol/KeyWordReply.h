#pragma once

#include <wx/string.h>

// One automatic reply: the keyword a buyer's message contains and the text answered.
struct KeyWordReply
{
    wxString keyword;
    wxString reply;
};
