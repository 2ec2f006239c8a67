/*
 * Packs the jid under PeerJid and reads it back from there; a missing one reads as empty.
 */
#pragma once

#include "bus/UiParam.h"
#include "bus/UiParamKey.h"

// The buyer who is writing.
struct WritingPayload
{
    wxString jid;

    void WriteTo(UiParam& param) const { param.AddParam(UiParamKey::PeerJid, jid); }
    static WritingPayload ReadFrom(const UiParam& param) { return {param.GetParam(UiParamKey::PeerJid)}; }
};
