#pragma once

#include "MessageEditCtrlItemBase.h"

#include <map>
#include <vector>

// What a taken-out editor content holds: the editor's items (shared, not copied), the walk
// position and the upload bookkeeping.
struct MessageEditContentData
{
    std::vector<EditItemPtr> items;
    unsigned int index = 0;
    EditItemPtr current;
    // upload name -> remote name the upload produced
    std::map<wxString, wxString> remoteNames;
    // upload name -> local path it was made from
    std::map<wxString, wxString> uploadNames;
    // local path -> whether its remote name is known
    std::map<wxString, bool> localFiles;
};
