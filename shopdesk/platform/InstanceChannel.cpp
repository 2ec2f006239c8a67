#include "InstanceChannel.h"

#include <wx/snglinst.h>

#include "AppFolders.h"

const char* const InstanceChannel::Host = "localhost";

namespace
{
wxString RuntimeFolderPath()
{
    return wxString::FromUTF8(AppFolders::RuntimeFolder());
}
}

bool InstanceChannel::FolderReady()
{
    return AppFolders::EnsurePrivate(AppFolders::RuntimeFolder());
}

wxString InstanceChannel::ServiceName(const wxString& instanceName)
{
    return RuntimeFolderPath() + "/" + instanceName;
}

wxString InstanceChannel::LockPath(const wxString& instanceName)
{
    return RuntimeFolderPath() + "/" + instanceName + ".lock";
}

std::unique_ptr<wxSingleInstanceChecker> InstanceChannel::MakeChecker(const wxString& instanceName)
{
    if (!FolderReady())
        return nullptr;
    auto checker = std::make_unique<wxSingleInstanceChecker>();
    if (!checker->Create(instanceName + ".lock", RuntimeFolderPath()))
        return nullptr;
    return checker;
}
