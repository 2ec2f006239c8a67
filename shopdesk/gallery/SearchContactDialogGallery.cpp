// The contact search after a search by name: three buyers, the one with an order first and
// picked.
#include "GalleryArtFolder.h"
#include "GalleryRegistry.h"
#include "GalleryScreen.h"
#include "HttpMessage.h"
#include "IMHttpRequestTaskResult.h"
#include "SearchContactMessageResult.h"
#include "dialogs/SearchContactDialog.h"
#include "dialogs/WebPage.h"
#include "gallery/GalleryLoop.h"
#include "protocol/GuiMsgTypes.h"

#include <wx/srchctrl.h>

namespace
{
// Stages a contact search without a server. The builder fills the search field, parses a canned
// reply into a result object and hands the message carrying it to the dialog's own answer handler.
// The show step then polls the results page until one row is marked, and the registration has the
// picture grabbed from the screen.
const wxSize SearchShotSize(700, 330);

// Only the second of the three entries has hasOrder true, so the picture shows whether a buyer
// with an order moves ahead of the first one.
const char* const SearchShotReply =
    R"({"responsecode":"x200","errorinfo":"","data":[)"
    R"({"userJid":"xiaoming@im.korvex.test","userNickname":"小明爱逛街","userName":"xiaoming","userIdtype":1,"hasOrder":false},)"
    R"({"userJid":"lilei@im.korvex.test","userNickname":"李雷","userName":"lilei","userIdtype":1,"hasOrder":true},)"
    R"({"userJid":"hanmeimei@im.korvex.test","userNickname":"韩梅梅 <Amy>","userName":"hmm","userIdtype":1,"hasOrder":false}]})";

wxWindow* BuildSearchHitsShot(wxWindow* parent)
{
    const GalleryArtFolder art;
    auto* dialog = new SearchContactDialog(parent);
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    dialog->m_searchField->ChangeValue(wxString::FromUTF8("李"));
    HttpMessage answer(MSG_SEARCH_BUYER);
    auto* result = new SearchContactMessageResult();
    answer.SetMsgResult(result);
    IMHttpRequestTaskResult reply(result);
    reply.ParseValue(web::json::value::parse(wxString::FromUTF8(SearchShotReply).utf8_string()));
    dialog->Present();
    dialog->OnSearchResult(&answer);
    dialog->Move(0, 0);
    return dialog;
}

// The hits are drawn by the web engine once the page and its script are in.
void ShowSearchHits(wxWindow* window)
{
    auto* dialog = static_cast<SearchContactDialog*>(window);
    dialog->Move(0, 0);
    // RunScript hands the count back as text, and polling goes on until exactly one row carries
    // the class "on".
    GalleryLoop::RunUntil([dialog] {
        wxString rows;
        dialog->GetResultsPage()->RunScript("document.querySelectorAll('.contact.on').length", &rows);
        return rows == "1";
    });
    dialog->Raise();
}

const GalleryShotRegistration searchHits({"shopdesk-searchcontact", "hits", SearchShotSize, BuildSearchHitsShot,
                                          ShowSearchHits, GalleryScreen::GrabOver});
} // namespace
