#pragma once

#include <string>

#include "ControlFile.h"
#include "FileServerRemote.h"
#include "HttpTestServerRemote.h"
#include "XmppTestServerRemote.h"

// A test platform that runs in another process (`testplatform <folder> --control`), scripted
// through the control listener that its "testplatform.json" names: the same getters and calls
// as TestPlatform. The data set is the one that process serves (the demo set of the program).
class TestPlatformRemote
{
public:
    explicit TestPlatformRemote(const ControlFile& control);
    // Reads "testplatform.json" of the folder.
    static TestPlatformRemote FromFolder(const std::string& folder);

    const ControlFile& GetControl() const { return control_; }
    const HttpTestServerRemote& GetIMServer() const { return imServer_; }
    const HttpTestServerRemote& GetKorvexServer() const { return korvexServer_; }
    const HttpTestServerRemote& GetImageServer() const { return imageServer_; }
    const FileServerRemote& GetFileServer() const { return fileServer_; }
    const XmppTestServerRemote& GetXmppServer() const { return xmppServer_; }
    int GetXmppPort() const { return xmppServer_.GetPort(); }

private:
    ControlFile control_;
    HttpTestServerRemote imServer_;
    HttpTestServerRemote korvexServer_;
    HttpTestServerRemote imageServer_;
    FileServerRemote fileServer_;
    XmppTestServerRemote xmppServer_;
};
