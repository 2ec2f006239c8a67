/*
 * Writes a JID and a device into a message and reads them back; the JID goes through UserPayload,
 * so both payloads share its key.
 */
#pragma once

#include "bus/UiParam.h"
#include "bus/UiParamKey.h"
#include "bus/UserPayload.h"

// The device a buyer last logged in with.
struct LastDevicePayload
{
    wxString jid;
    wxString device;

    void WriteTo(UiParam& param) const
    {
        UserPayload{jid}.WriteTo(param);
        param.AddParam(UiParamKey::Device, device);
    }
    static LastDevicePayload ReadFrom(const UiParam& param)
    {
        return {UserPayload::ReadFrom(param).jid, param.GetParam(UiParamKey::Device)};
    }
};
