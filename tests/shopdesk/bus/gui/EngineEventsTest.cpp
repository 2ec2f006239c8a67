/*
 * Checks the events that carry engine results to the window side: what a clone keeps, who frees a
 * request shared between clones, and whether events queued by another thread arrive in order. The
 * events go to a bare wxEvtHandler with no window behind it. Nothing is delivered until a test
 * pumps the pending events by hand, on the handler or on wxTheApp, so an application object must
 * exist.
 */
#include <gtest/gtest.h>

#include <wx/app.h>

#include <memory>
#include <thread>
#include <vector>

#include "HttpMessage.h"
#include "WaitUntil.h"
#include "bus/FileDownloadEvent.h"
#include "bus/HttpMessageEvent.h"
#include "bus/UserInfoUpdateEvent.h"

namespace
{
// Counts its deletions, so a test sees whether a shared request was freed once.
class CountedHttpMessage : public HttpMessage
{
public:
    explicit CountedHttpMessage(int& deleted) : HttpMessage(static_cast<MSG_TYPE>(9)), deleted_(deleted) {}
    ~CountedHttpMessage() override { ++deleted_; }

private:
    int& deleted_;
};
}

TEST(EngineEvents, AClonedHttpMessageEventSharesTheRequestWhichIsFreedOnce)
{
    int deleted = 0;
    wxEvtHandler handler;
    // The handler frees the request after using it, as the HTTP delegate does after dispatch.
    handler.Bind(HTTP_MESSAGE_EVENT, [](HttpMessageEvent& event) { delete event.GetMessage(); });
    auto* request = new CountedHttpMessage(deleted);
    HttpMessageEvent original(-1, HTTP_MESSAGE_EVENT);
    original.SetMessage(request);

    // QueueEvent takes the clone wx makes for delivery; the original dies with this scope.
    handler.AddPendingEvent(original);
    // This further clone dies at the end of the statement. If an event freed its request on
    // destruction, the queued clone would then deliver a dangling pointer.
    EXPECT_EQ(static_cast<HttpMessageEvent&>(*std::unique_ptr<wxEvent>(original.Clone())).GetMessage(), request);
    handler.ProcessPendingEvents();

    EXPECT_EQ(deleted, 1);
}

TEST(EngineEvents, AFailedDownloadCarriesItsStatusAndNoPicture)
{
    FileDownloadEvent event(-1, FILE_DOWNLOAD_EVENT, 3);
    event.SetUserJid("buyer@im.test");

    std::unique_ptr<wxEvent> clone(event.Clone());
    const auto& copy = static_cast<FileDownloadEvent&>(*clone);

    EXPECT_EQ(copy.GetStatus(), 3);
    EXPECT_FALSE(copy.GetImage().IsOk());
    EXPECT_EQ(copy.GetUserJid(), "buyer@im.test");
}

TEST(EngineEvents, EventsQueuedFromAnotherThreadArriveInOrderOnTheUiThread)
{
    const int count = 1000;
    const auto uiThread = std::this_thread::get_id();
    wxEvtHandler handler;
    std::vector<wxString> arrived;
    bool allOnUiThread = true;
    // The captured vector and flag need no lock, because the handler runs inside
    // ProcessPendingEvents on the test's own thread.
    handler.Bind(USER_INFO_UPDATE_EVENT, [&](UserInfoUpdateEvent& event) {
        allOnUiThread = allOnUiThread && std::this_thread::get_id() == uiThread;
        arrived.push_back(event.GetUserJid());
    });

    std::thread engine([&handler] {
        for (int i = 0; i < count; ++i)
        {
            auto* event = new UserInfoUpdateEvent(-1, USER_INFO_UPDATE_EVENT);
            event->SetUserJid(wxString::Format("buyer%d@im.test", i));
            // QueueEvent takes ownership of the heap event, so the loop neither deletes nor reuses
            // it.
            handler.QueueEvent(event);
        }
    });
    engine.join();
    // An ASSERT, because the loop below indexes arrived up to count and must not run on a shorter
    // list.
    ASSERT_TRUE(WaitUntil([&] {
        wxTheApp->ProcessPendingEvents();
        return arrived.size() == count;
    }));

    EXPECT_TRUE(allOnUiThread);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(arrived[i], wxString::Format("buyer%d@im.test", i));
}
