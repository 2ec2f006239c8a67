#include "MerchantSession.h"

#include "DemoLogin.h"
#include "MainBar.h"
#include "ScreenWindows.h"
#include "UiPing.h"
#include "WaitUntil.h"

namespace
{
bool IsHeaderRed(const EndToEnd::Colour& colour)
{
    return colour.red > 200 && colour.green < 120 && colour.blue < 120;
}
}

EndToEnd::WindowId MerchantSession::OpenChatWindow(int contacts, const std::string& probe)
{
    if (!StartWindowManager(e2e_))
        return 0;
    e2e_.StartPlatform(EndToEnd::DefaultTimeout, {"--contacts", std::to_string(contacts)});
    if (!probe.empty())
        e2e_.SetEnvironment("SHOPDESK_CHAT_PROBE", probe);
    program_ = &e2e_.StartShopdesk();
    const EndToEnd::WindowId login = e2e_.FindWindow("^Shopdesk$");
    // Typed into while the start-up still holds the UI thread, the account can go astray under
    // load: the window answers the window manager's ping once its loop waits for input.
    if (login == 0 || !UiPing(login).AnswerWithin(EndToEnd::DefaultTimeout))
        return 0;
    LogInAsDemo(e2e_, login);
    chat_ = OpenChatWindowFromMainBar(e2e_);
    if (chat_ != 0)
        MoveMainBarBelowChatWindow();
    return chat_;
}

// The bar stays above other windows and first shows over the middle of the chat window, where the
// newest messages stand: the merchant moves it aside, below the chat window at the screen's right.
void MerchantSession::MoveMainBarBelowChatWindow()
{
    const EndToEnd::WindowId bar = WaitForMainBar(e2e_);
    if (bar == 0)
        return;
    const EndToEnd::Geometry chat = ChatArea();
    const int x = ScreenArea(e2e_).width - MainBar::Width;
    const int y = chat.y + chat.height;
    e2e_.RunTool("xdotool", {"windowmove", std::to_string(bar), std::to_string(x), std::to_string(y)});
    WaitUntil([&] {
        try
        {
            return e2e_.WindowGeometry(bar).y >= y;
        }
        catch (const std::exception&)
        {
            return false;
        }
    }, std::chrono::seconds(10));
}

void MerchantSession::StopProgram()
{
    if (program_)
        program_->Stop();
}

EndToEnd::Geometry MerchantSession::ChatArea()
{
    return e2e_.WindowGeometry(chat_);
}

std::optional<int> MerchantSession::NavigationTop()
{
    const EndToEnd::Geometry chat = ChatArea();
    const EndToEnd::Colour header = e2e_.ScreenPixel(chat.x + 3, chat.y + 1);
    if (!IsHeaderRed(header))
        return std::nullopt;
    for (int y = 2; y < chat.height / 2; ++y)
        if (e2e_.ScreenPixel(chat.x + 3, chat.y + y) != header)
            return y;
    return std::nullopt;
}
