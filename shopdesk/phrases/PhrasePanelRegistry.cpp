/*
 * Keeps one process-wide map behind static methods: adding a key again overwrites its module id,
 * removing an unknown key does nothing, and Entries returns a copy that later changes don't touch.
 */
#include "phrases/PhrasePanelRegistry.h"

std::map<wxString, int>& PhrasePanelRegistry::Panels()
{
    static std::map<wxString, int> panels;
    return panels;
}

void PhrasePanelRegistry::Add(const wxString& ownerText, int moduleId)
{
    Panels()[ownerText] = moduleId;
}

void PhrasePanelRegistry::Remove(const wxString& ownerText)
{
    Panels().erase(ownerText);
}

std::map<wxString, int> PhrasePanelRegistry::Entries()
{
    return Panels();
}

wxString PhrasePanelRegistry::AllAddressees()
{
    wxString text;
    for (const auto& entry : Panels())
        text << entry.first << ";";
    return text;
}
