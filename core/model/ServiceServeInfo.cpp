#include "ServiceServeInfo.h"

#include <map>

wxString ServiceServeInfo::GetClientDescription() const
{
    static const std::map<wxString, wxString> descriptions = {
        {"WEB", L"网页"},
        {"WINDOWSDESKTOP", L"PC桌面客户端"},
        {"ANDROID", L"Android客户端"},
        {"IPHONE", L"iPhone客户端"},
    };
    const auto found = descriptions.find(client_.Upper());
    if (found != descriptions.end())
        return found->second;
    return client_.empty() ? wxString(L"未知") : client_;
}

wxString ServiceServeInfo::GetClientSourceForCrmWorkOrder() const
{
    // Device texts may carry more words around the kind (a model, a version), so a key counts
    // anywhere inside the text; keys are tried in their sorted order.
    static const std::map<wxString, wxString> sources = {
        {"ANDROID", L"客户端"},
        {"IPHONE", L"客户端"},
        {"WEB", "PC"},
        {"WINDOWSDESKTOP", "PC"},
    };
    const wxString client = client_.Upper();
    for (const auto& source : sources)
    {
        if (client.Contains(source.first))
            return source.second;
    }
    return "PC";
}
