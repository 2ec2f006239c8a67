/*
 * Tests how a notice's kind and JSON text become a typed data record and how a record is written
 * back as text, without any server. From chooses the record class by the kind and has the text
 * parsed into it, and the record's OK flag tells whether the parse passed. To writes the text from
 * the record. The table covers the choice of class; the single tests cover broken lists, output
 * order, sender handling and copying.
 */
#include <map>
#include <memory>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "IQNotice.h"
#include "IQNoticeDataBlackList.h"
#include "IQNoticeDataMessageSync.h"
#include "IQNoticeDataMsgPush.h"

namespace
{
struct KindCase
{
    const char* kind;
    const char* json;
    // Empty when the kind keeps no data.
    std::string dataType;
    // The flag expected of the record. It is not looked at for a kind without a record, because
    // the test returns before that check.
    bool ok;
};

class NoticeKindTest : public ::testing::TestWithParam<KindCase>
{
};

const KindCase kindCases[] = {
    {"push", "{\"id\":\"p1\"}", typeid(IQNoticeDataMsgPush).name(), true},
    {"blacklist-change", "[{\"userJid\":\"a@d\",\"status\":\"1\"}]", typeid(IQNoticeDataBlackList).name(), true},
    {"starmark-change", "[{\"userJid\":\"a@d\",\"status\":\"2\"}]", typeid(IQNoticeDataBlackList).name(), true},
    {"message-sync", "{\"id\":\"m1\"}", typeid(IQNoticeDataMessageSync).name(), true},
    // A text that is not JSON, or JSON of the wrong shape, still gives the kind's record.
    {"starmark-change", "not json", typeid(IQNoticeDataBlackList).name(), false},
    {"push", "[1]", typeid(IQNoticeDataMsgPush).name(), false},
    {"message-sync", "\"text\"", typeid(IQNoticeDataMessageSync).name(), false},
    // Kinds compare case-sensitively; an unknown kind keeps no data.
    {"Push", "{\"id\":\"p1\"}", "", false},
    {"other", "{}", "", false},
};
}

TEST_P(NoticeKindTest, KindChoosesTheDataRecordAndParseSetsTheOkFlag)
{
    const KindCase& c = GetParam();
    IQNotice notice;
    notice.From(c.kind, c.json);

    // The kind is kept as given even when it is unknown, such as Push with a capital letter.
    EXPECT_EQ(notice.GetType(), c.kind);
    const std::shared_ptr<IQNoticeDataBase> data = notice.GetData();
    if (c.dataType.empty())
    {
        EXPECT_FALSE(data);
        // With no record there is nothing to write, so the text is empty.
        EXPECT_EQ(notice.To(), "");
        return;
    }
    ASSERT_TRUE(data);
    // Dereferencing makes typeid report the object's actual class and not the base class of the
    // pointer. The name's spelling depends on the compiler, so the table takes it from typeid too
    // and does not spell it out.
    EXPECT_EQ(typeid(*data).name(), c.dataType);
    EXPECT_EQ(data->IsIqNoticeDataOk(), c.ok);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NoticeKindTest, ::testing::ValuesIn(kindCases));

// Reading stops at the first bad entry. In the first two cases the entry for c@d is well formed
// but is not reached, and the cases differ in the flag alone. A single object in place of an array
// gives an empty list and a false flag.
TEST(IQNoticeTest, BlackListKeepsThePairsReadBeforeABrokenEntry)
{
    struct Case
    {
        const char* json;
        std::map<wxString, wxString> entries;
        bool ok;
    };
    const Case cases[] = {
        // An entry without "status" ends the list; the parse itself still succeeds.
        {"[{\"userJid\":\"a@d\",\"status\":\"1\"},{\"userJid\":\"b@d\"},{\"userJid\":\"c@d\",\"status\":\"3\"}]",
         {{"a@d", "1"}}, true},
        // An element that is not an object fails the parse, keeping what came before.
        {"[{\"userJid\":\"a@d\",\"status\":\"1\"},7,{\"userJid\":\"c@d\",\"status\":\"3\"}]", {{"a@d", "1"}}, false},
        // A JID listed twice keeps its first status.
        {"[{\"userJid\":\"a@d\",\"status\":\"1\"},{\"userJid\":\"a@d\",\"status\":\"0\"}]", {{"a@d", "1"}}, true},
        {"{\"userJid\":\"a@d\",\"status\":\"1\"}", {}, false},
    };
    for (const Case& c : cases)
    {
        IQNotice notice;
        notice.From(IQNotice::NOTICENAME_BLACKLIST, c.json);
        const auto list = std::dynamic_pointer_cast<IQNoticeDataBlackList>(notice.GetData());
        // The record exists even when the parse failed, so a caller has to check the flag and not
        // just the pointer.
        ASSERT_TRUE(list) << c.json;
        EXPECT_EQ(list->MapUsrJidStatus(), c.entries) << c.json;
        EXPECT_EQ(list->IsIqNoticeDataOk(), c.ok) << c.json;
    }
}

// Entries come out sorted by JID, not in the order of Add: z@d is added first and written second.
// The second Add for z@d changes nothing, so its status stays 1 and does not become 2.
TEST(IQNoticeTest, BlackListWritesOneObjectPerEntryInJidOrder)
{
    auto list = std::make_shared<IQNoticeDataBlackList>();
    list->Add("z@d", "1");
    list->Add("a@d", "0");
    list->Add("z@d", "2");
    // No kind is set on this notice; To needs just the data record.
    IQNotice notice;
    notice.SetData(list);

    EXPECT_EQ(notice.To(), "[{\"status\":\"0\",\"userJid\":\"a@d\"},{\"status\":\"1\",\"userJid\":\"z@d\"}]");
}

// The sender shop@d/phone is cut at the slash and gives shop@d. A sender without a resource,
// shop@d, gives an empty text, so code that uses GetFrom must be ready for that.
TEST(IQNoticeTest, MessageSyncTakesTheBareSenderOnlyFromAFullJid)
{
    IQNotice notice;
    notice.From(IQNotice::NOTICENAME_MESSAGE_SYNC,
                "{\"id\":\"m1\",\"from\":\"shop@d/phone\",\"to\":\"buyer@d\",\"subject\":\"s\",\"seq\":\"9\","
                "\"prvSeq\":\"8\",\"body\":\"hi\"}");
    const auto sync = std::dynamic_pointer_cast<IQNoticeDataMessageSync>(notice.GetData());
    ASSERT_TRUE(sync);
    EXPECT_TRUE(sync->IsIqNoticeDataOk());
    EXPECT_EQ(sync->GetUid(), "m1");
    EXPECT_EQ(sync->GetFrom(), "shop@d");
    EXPECT_EQ(sync->GetTo(), "buyer@d");
    EXPECT_EQ(sync->GetSubject(), "s");
    EXPECT_EQ(sync->GetSeqId(), "9");
    EXPECT_EQ(sync->GetPrvSeq(), "8");
    EXPECT_EQ(sync->GetBody(), "hi");

    IQNotice bare;
    bare.From(IQNotice::NOTICENAME_MESSAGE_SYNC, "{\"id\":\"m2\",\"from\":\"shop@d\"}");
    EXPECT_EQ(std::dynamic_pointer_cast<IQNoticeDataMessageSync>(bare.GetData())->GetFrom(), "");
}

TEST(IQNoticeTest, CopiesShareTheDataRecord)
{
    IQNotice original;
    original.SetUid("u");
    original.From(IQNotice::NOTICENAME_STARMARK, "[]");
    IQNotice copy(original);
    IQNotice assigned;
    assigned = original;

    // This compares pointers, not contents: after a copy or an assignment the notices refer to one
    // record, and a change made through one of them shows in the others.
    EXPECT_EQ(copy.GetData(), original.GetData());
    EXPECT_EQ(assigned.GetData(), original.GetData());
    EXPECT_EQ(assigned.GetUid(), "u");
}
