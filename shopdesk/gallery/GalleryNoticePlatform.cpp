/*
 * Starts one test server inside the process on first use, points the client's configuration at it
 * and signs a merchant in; later calls get the same server.
 */
#include "gallery/GalleryNoticePlatform.h"

#include <memory>

#include <wx/filename.h>

#include "ClientConfig.h"
#include "LoopbackListener.h"
#include "TestPlatform.h"
#include "UserInfo.h"
#include "UserManager.h"

namespace
{
std::unique_ptr<TestPlatform> StartNoticePlatform()
{
    auto platform = std::make_unique<TestPlatform>(TestDataSet::Demo());
    const wxString folder = wxFileName::CreateTempFileName("shopdesk-gallery-notices");
    // CreateTempFileName leaves a file behind, which must go before a folder can take its name.
    wxRemoveFile(folder);
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    platform->WriteClientConfig(folder.utf8_string());
    ClientConfig::Instance()->ParseFile(folder + "/im.cfg");
    auto merchant = std::make_shared<UserInfo>("demo@im.korvex.test");
    merchant->SetIMToken("demo-im-token");
    UserManager::Instance()->SetCurrentUser(merchant);
    return platform;
}
} // namespace

TestPlatform& GalleryNoticePlatform::Get()
{
    static const std::unique_ptr<TestPlatform> platform = StartNoticePlatform();
    return *platform;
}

std::string GalleryNoticePlatform::UnreachablePage()
{
    // The port was free when asked for, so nothing listens there.
    return "http://127.0.0.1:" + std::to_string(LoopbackListener::FreePort()) + "/msg.html";
}
