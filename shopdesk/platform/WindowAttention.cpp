#include "WindowAttention.h"

#include <wx/toplevel.h>

namespace
{
WindowAttention::Request attentionRequest = &WindowAttention::Desktop;
}

void WindowAttention::Flash(wxTopLevelWindow& window)
{
    attentionRequest(window);
}

WindowAttention::Request WindowAttention::Replace(Request request)
{
    const Request previous = attentionRequest;
    attentionRequest = request;
    return previous;
}

void WindowAttention::Desktop(wxTopLevelWindow& window)
{
    window.RequestUserAttention(wxUSER_ATTENTION_INFO);
}
