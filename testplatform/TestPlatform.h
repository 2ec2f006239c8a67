#pragma once

#include <string>

#include "HttpTestServer.h"
#include "TestDataSet.h"

// The platform's side on 127.0.0.1 for one test or one demo run: the IM HTTP API, the
// platform login server, the sister site's image server and the file server, each on a
// port the system chose, answering from the data set unless a test scripted a reply.
// Everything stops when the object is destroyed.
class TestPlatform
{
public:
    explicit TestPlatform(TestDataSet data = TestDataSet::Small());
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    const TestDataSet& GetData() const { return data_; }
    HttpTestServer& GetIMServer() { return imServer_; }
    HttpTestServer& GetKorvexServer() { return korvexServer_; }
    HttpTestServer& GetImageServer() { return imageServer_; }
    HttpTestServer& GetFileServer() { return fileServer_; }

    // Writes the client's "im.cfg" and "platform.cfg" into `folder`, pointing at these servers.
    void WriteClientConfig(const std::string& folder = ".") const;
    std::string ClientConfigText() const;
    static std::string PlatformConfigText();

private:
    void InstallDefaultReplies();
    // The XMPP server joins the platform here and reports its own port.
    int GetXmppPort() const { return 0; }

    TestDataSet data_;
    HttpTestServer imServer_;
    HttpTestServer korvexServer_;
    HttpTestServer imageServer_;
    HttpTestServer fileServer_;
};
