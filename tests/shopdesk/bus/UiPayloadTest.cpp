/*
 * Fixes the text form of the payload structs that travel in a bus message. Each struct writes its
 * fields into a UiParam as key and text, and ReadFrom builds the struct again from those texts.
 * One table checks both directions for every payload, and a second test covers what a reader gets
 * when texts are absent or empty. Flags travel as "1" and "0".
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "bus/BuyerLinkPayload.h"
#include "bus/ChatCommand.h"
#include "bus/InScreenPayload.h"
#include "bus/PhraseExportPayload.h"
#include "bus/PhraseRefreshPayload.h"
#include "bus/PhraseUploadPayload.h"
#include "bus/SendStatePayload.h"
#include "bus/ShopLinkPayload.h"
#include "bus/UploadQueryPayload.h"
#include "bus/UserPayload.h"

namespace
{
using Texts = std::map<wxString, wxString>;

// The command plays no part in these tests; a message just needs one to exist.
UiParam Blank()
{
    return UiParam(CHAT_CMD_SHOW);
}

// Builds a message straight from texts, past any WriteTo, so that a reader can be given input its
// own struct would not write.
UiParam Holding(const Texts& texts)
{
    UiParam param = Blank();
    for (const auto& [key, value] : texts)
        param.AddParam(key, value);
    return param;
}

// A payload as the bus carries it: the texts its struct writes, and whether the struct reads
// those texts back as the values it wrote.
struct WireCase
{
    const char* name;
    std::function<void(UiParam&)> write;
    // The complete set of texts: one key too many fails the comparison just as a missing one does.
    Texts wire;
    // Looks at the field that tells the most for its case, not necessarily at all of them.
    std::function<bool(const UiParam&)> readsBack;
};
}

// Logs and every module that still reads a key itself see these spellings: a payload struct
// must keep them, and must read what it writes.
TEST(UiPayload, WritesTheBusSpellingsAndReadsThemBack)
{
    // The spellings are not uniform and have to stay so: the user payload writes userjid, the send
    // state userJid. A key may also read unlike its field, as isFileUploadCancel, which holds "1"
    // while uploading is true.
    const WireCase cases[] = {
        {"user", [](UiParam& p) { UserPayload{"b@im.test"}.WriteTo(p); }, {{"userjid", "b@im.test"}},
         [](const UiParam& p) { return UserPayload::ReadFrom(p).jid == "b@im.test"; }},
        {"send state", [](UiParam& p) { SendStatePayload{"b@im.test", "U-1", true}.WriteTo(p); },
         {{"userJid", "b@im.test"}, {"messageuid", "U-1"}, {"sendstate", "1"}},
         [](const UiParam& p) {
             // Checks all three fields, while the failed case further down only needs the flag to
             // come back false.
             const SendStatePayload s = SendStatePayload::ReadFrom(p);
             return s.jid == "b@im.test" && s.messageUid == "U-1" && s.sent;
         }},
        {"send failed", [](UiParam& p) { SendStatePayload{"b@im.test", "U-2", false}.WriteTo(p); },
         {{"userJid", "b@im.test"}, {"messageuid", "U-2"}, {"sendstate", "0"}},
         [](const UiParam& p) { return !SendStatePayload::ReadFrom(p).sent; }},
        {"uploading", [](UiParam& p) { UploadQueryPayload{true}.WriteTo(p); }, {{"isFileUploadCancel", "1"}},
         [](const UiParam& p) { return UploadQueryPayload::ReadFrom(p).uploading; }},
        {"in screen", [](UiParam& p) { InScreenPayload{true}.WriteTo(p); }, {{"IsInScreen", "1"}},
         [](const UiParam& p) { return InScreenPayload::ReadFrom(p).inScreen; }},
        {"buyer link", [](UiParam& p) { BuyerLinkPayload{"77", "10086"}.WriteTo(p); },
         {{"userid", "77"}, {"sellerid", "10086"}},
         [](const UiParam& p) { return BuyerLinkPayload::ReadFrom(p).sellerId == "10086"; }},
        {"shop link", [](UiParam& p) { ShopLinkPayload{"501"}.WriteTo(p); }, {{"shopid", "501"}},
         [](const UiParam& p) { return ShopLinkPayload::ReadFrom(p).shopId == "501"; }},
        {"phrase export", [](UiParam& p) { PhraseExportPayload{"0", "10086"}.WriteTo(p); },
         {{"phraseType", "0"}, {"phraseForeign", "10086"}},
         [](const UiParam& p) { return PhraseExportPayload::ReadFrom(p).foreign == "10086"; }},
        {"phrase upload", [](UiParam& p) { PhraseUploadPayload{"im/import", "/tmp/a.xls"}.WriteTo(p); },
         {{"uri", "im/import"}, {"file_path", "/tmp/a.xls"}},
         [](const UiParam& p) { return PhraseUploadPayload::ReadFrom(p).filePath == "/tmp/a.xls"; }},
        {"phrase refresh", [](UiParam& p) { PhraseRefreshPayload{true, true, false, true}.WriteTo(p); },
         {{"ForceQueryWeb", "1"}, {"update_import", "1"}, {"update_team", "0"}, {"update_person", "1"}},
         [](const UiParam& p) { return !*PhraseRefreshPayload::ReadFrom(p).updateTeam; }},
    };
    for (const WireCase& c : cases)
    {
        // A new message for each case, because texts left over from the previous one would break
        // the exact comparison.
        UiParam param = Blank();
        c.write(param);
        EXPECT_EQ(param.GetParams(), c.wire) << c.name;
        EXPECT_TRUE(c.readsBack(param)) << c.name;
    }
}

// An unanswered question and a refresh that names nothing read as the receivers expect.
TEST(UiPayload, AbsentTextsReadAsTheirDefaults)
{
    const UiParam nothing = Blank();
    EXPECT_FALSE(UploadQueryPayload::ReadFrom(nothing).uploading);
    EXPECT_FALSE(InScreenPayload::ReadFrom(nothing).inScreen);
    EXPECT_FALSE(SendStatePayload::ReadFrom(nothing).sent);

    // A missing flag reads as yes, so a refresh without any texts asks for everything. The flags
    // are optionals, hence the asterisks; ReadFrom fills them in even when their text is absent.
    const PhraseRefreshPayload everything = PhraseRefreshPayload::ReadFrom(nothing);
    EXPECT_TRUE(*everything.forceQueryWeb && *everything.updateImport && *everything.updateTeam && *everything.updatePerson);

    // Only "0" says no; a flag left empty is not written at all.
    const PhraseRefreshPayload cacheOnly = PhraseRefreshPayload::ReadFrom(Holding({{"ForceQueryWeb", "0"}, {"update_team", ""}}));
    EXPECT_FALSE(*cacheOnly.forceQueryWeb);
    EXPECT_TRUE(*cacheOnly.updateTeam);
    UiParam written = Blank();
    // The empty braces leave three flags unset, which differs from false: only ForceQueryWeb is
    // written, and a receiver takes the other three as yes.
    PhraseRefreshPayload{false, {}, {}, {}}.WriteTo(written);
    EXPECT_EQ(written.GetParams(), (Texts{{"ForceQueryWeb", "0"}}));
}
