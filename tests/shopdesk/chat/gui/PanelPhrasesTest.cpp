// Shortcut phrases in a real conversation panel: a phrase chosen in the phrase column, the
// character counter and the tip for "#".
#include <wx/stattext.h>

#include "ConversationPanelFixture.h"
#include "EmojiProvider.h"
#include "MessageEditContent.h"
#include "VHeightListBox.h"
#include "bus/PhraseCommand.h"
#include "chat/conversation/ChatPhraseTip.h"
#include "phrases/ShortcutPhraseTipDialog.h"

// Brings shortcut phrases into the editor in two ways, as a bus message from the phrase column and
// as a tip after "#", and checks what the panel makes of them. The bus message changes the editor
// at once, while the counter and the tip follow later, so those are waited for by pumping events.
class PanelPhrasesTest : public ConversationPanelTest
{
protected:
    // The id is asked from the provider, so the test does not depend on which number this emoji
    // has.
    static wxString Smile() { return EmojiProvider::Instance()->GetEmojiId(wxString::FromUTF8("微笑")); }
    wxString Content() const { return panel->GetInputView()->GetContent().GetAsMessageText(); }

    // The label under the editor that reads "<count>/1000".
    static wxStaticText* Counter(wxWindow* window)
    {
        for (wxWindow* child : window->GetChildren())
        {
            if (auto* label = wxDynamicCast(child, wxStaticText); label && label->GetLabel().EndsWith("/1000"))
                return label;
            if (wxStaticText* inner = Counter(child))
                return inner;
        }
        return nullptr;
    }
};

TEST_F(PanelPhrasesTest, APhraseFromThePhraseColumnArrivesWithItsEmojiAndTheCounterFollows)
{
    VariantUiParam phrase({UI_CHAT_WINDOW, UI_CMD_PHRASE_INSERT}, wxVariant(wxString::FromUTF8("好[表情:微笑]谢谢")));
    ui->Dispatch(&phrase);
    EXPECT_EQ(Content(), wxString::FromUTF8("好[emo:") + Smile() + wxString::FromUTF8("]谢谢"));
    // The expected count comes from the editor, so the test does not fix how many characters an
    // emoji takes.
    const wxString counted = wxString::Format("%u/1000", panel->GetInputView()->GetCharCount());
    wxStaticText* counter = Counter(panel);
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return counter->GetLabel() == counted; }, std::chrono::seconds(20)));
}

TEST_F(PanelPhrasesTest, AHashInTheEditorOffersTheMerchantsPhrases)
{
    // The phrase has to exist before "#" is typed, because the tip is filled from the merchant's
    // phrases.
    const PhraseContent greeting = OnePersonalPhrase("亲，在的，请问有什么可以帮您？");
    panel->GetInputView()->AddText(wxString::FromUTF8("#在的"));
    ASSERT_TRUE(PumpUntil([&] { return panel->GetPhraseTip().GetRefreshCount() > 0; }, std::chrono::seconds(20)));
    ShortcutPhraseTipDialog* tip = panel->GetPhraseTip().GetTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetParent(), panel);
    // "在的" stands in the middle of the greeting, after "亲，", so the search is not bound to a
    // phrase's beginning.
    ASSERT_EQ(tip->GetList()->GetCount(), 1u);
    EXPECT_EQ(tip->PhraseAt(0), greeting.GetPhrasecontent());
}
