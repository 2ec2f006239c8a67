/*
 * Posts phrase imports over HTTP to the test platform's file server and checks what each one does
 * to the phrase store, then downloads the template from the same server. Queued replies force a
 * refusal on single uploads, while an upload with nothing queued gets the platform's own answer.
 * The groups held under the token in the query tell afterwards whether an upload was taken.
 */
#include <gtest/gtest.h>

#include <cpprest/http_client.h>

#include "PhraseReplies.h"
#include "TestPlatform.h"

namespace
{
int UploadImport(TestPlatform& platform, const std::string& query)
{
    web::http::client::http_client client(platform.GetFileServer().GetAddress());
    web::http::http_request request(web::http::methods::POST);
    request.set_request_uri("/im/phrasegroup/importExcelPhrase?" + query);
    request.set_body(std::string("sheet"), "multipart/form-data; boundary=x");
    return client.request(request).get().status_code();
}

size_t ImportedGroups(TestPlatform& platform, const std::string& token)
{
    size_t count = 0;
    for (const TestPhraseGroup& group : platform.GetPhraseStore().Groups(token))
        count += group.name == "批量导入" ? 1 : 0;
    return count;
}
} // namespace

TEST(PhraseImportUploadTest, OnlyAnAcceptedUploadChangesThePhrasesAndTheTemplateIsServed)
{
    TestPlatform platform(TestDataSet::Demo());
    const std::string query = "phraseType=0&phraseForeign=10086&isOverride=0&api-version=2&im_token=demo-im-token";

    // Each queued reply serves one upload, so the third post below finds none left and is really
    // imported.
    platform.GetFileServer().QueueUploadReply({500, "broken", "text/plain"});
    EXPECT_EQ(UploadImport(platform, query), 500);
    // An HTTP 200 whose envelope says x400 is still a refusal: the status alone does not tell that
    // nothing was imported.
    platform.GetFileServer().QueueUploadReply({200, FileServer::Envelope("x400", "格式错误", "", ""), "application/json"});
    EXPECT_EQ(UploadImport(platform, query), 200);
    EXPECT_EQ(ImportedGroups(platform, "demo-im-token"), 0u);

    EXPECT_EQ(UploadImport(platform, query), 200);
    EXPECT_EQ(ImportedGroups(platform, "demo-im-token"), 1u);
    const auto uploads = platform.GetFileServer().GetUploads();
    // Refused uploads are recorded as well, hence three.
    ASSERT_EQ(uploads.size(), 3u);
    EXPECT_EQ(uploads.back().query, query);

    web::http::client::http_client files(platform.GetFileServer().GetAddress());
    const auto sheet = files.request(web::http::methods::GET, PhraseReplies::TemplatePath).get();
    EXPECT_EQ(sheet.status_code(), 200);
    const std::vector<unsigned char> bytes = sheet.extract_vector().get();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), PhraseReplies::TemplateFile());
    EXPECT_NE(TestPlatform::PlatformConfigText().find(PhraseReplies::TemplatePath), std::string::npos);
}
