#pragma once

#include <map>

#include <wx/string.h>

// The living phrase panels of the process: owner id text ("1", "2") to the host's module id,
// in key order. Panels enter at construction and leave at destruction.
class PhrasePanelRegistry
{
public:
    static void Add(const wxString& ownerText, int moduleId);
    static void Remove(const wxString& ownerText);
    static std::map<wxString, int> Entries();
    // Every key followed by ";", in key order: "1;2;" with both panels alive.
    static wxString AllAddressees();

private:
    static std::map<wxString, int>& Panels();
};
