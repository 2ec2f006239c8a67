/*
 * Drives the model behind the edit control without a window: tests insert, move, delete and lay
 * out, then compare the whole content as one string made by Shape. The content is a flat list of
 * text, emoji and image items. The caret is stored in the item that holds it, as a position from
 * 0, and the other items have a negative one. Edits have to keep texts merged where they meet and
 * leave a place for the caret between neighbouring images.
 */
#include "FixedTextMeasurer.h"
#include "MessageEditCtrlBitmapItem.h"
#include "MessageEditCtrlData.h"
#include "MessageEditCtrlEmojiItem.h"
#include "MessageEditCtrlTextItem.h"

#include <gtest/gtest.h>

namespace
{
std::shared_ptr<MessageEditCtrlBitmapItem> Image(int width = 40, int height = 30)
{
    auto image = std::make_shared<MessageEditCtrlBitmapItem>(MessageEditCtrlBitmapItem::RemoteKind);
    image->remoteName = "r.png";
    // The size is set directly, so layout works without a real picture.
    image->displaySize = wxSize(width, height);
    return image;
}

// The items as "text" / [img] / [emo:code], the caret holder's position after '|'.
std::string Shape(const MessageEditCtrlData& data)
{
    std::string shape;
    for (const EditItemPtr& item : data.items)
    {
        // Whatever is neither text nor emoji is shown as an image.
        if (auto text = dynamic_cast<MessageEditCtrlTextItem*>(item.get()))
            shape += "\"" + text->GetText().ToStdString() + "\"";
        else if (auto emoji = dynamic_cast<MessageEditCtrlEmojiItem*>(item.get()))
            shape += "[emo:" + emoji->code.ToStdString() + "]";
        else
            shape += "[img]";
        if (item->caret >= 0)
            shape += "|" + std::to_string(item->caret);
        shape += " ";
    }
    return shape;
}

class EditModel : public ::testing::Test
{
protected:
    // "abc", an image, "de", with the caret at 0 of "de".
    void BuildTextImageText()
    {
        data.InsertText("abc");
        data.ReplaceWithItem(Image());
        data.InsertText("de");
        data.MoveCaretLeft();
        data.MoveCaretLeft();
    }

    FixedTextMeasurer measurer;
    // Built on measurer, which therefore has to be declared before it.
    LayoutDc layout{measurer};
    MessageEditCtrlData data;
};
} // namespace

TEST_F(EditModel, FreshModelIsOneEmptyTextHoldingTheCaret)
{
    EXPECT_EQ(Shape(data), "\"\"|0 ");
    EXPECT_TRUE(data.IsEmpty());
    EXPECT_EQ(data.GetCharCount(), 0u);
}

TEST_F(EditModel, LeftPassesOneImageThenOneCharacter)
{
    BuildTextImageText();
    ASSERT_EQ(Shape(data), "\"abc\" [img] \"de\"|0 ");
    data.MoveCaretLeft();
    EXPECT_EQ(Shape(data), "\"abc\" [img]|0 \"de\" ");
    // The place before the image is also the end of "abc", so the step left from the image goes to
    // 2 and not to 3; otherwise one key press would seem to do nothing.
    data.MoveCaretLeft();
    EXPECT_EQ(Shape(data), "\"abc\"|2 [img] \"de\" ");
    data.MoveCaretRight();
    EXPECT_EQ(Shape(data), "\"abc\" [img]|0 \"de\" ") << "right rests at the start of the next item";
    data.MoveCaretRight();
    EXPECT_EQ(Shape(data), "\"abc\" [img] \"de\"|0 ");
}

TEST_F(EditModel, BackspaceAfterAnImageRemovesItAndMergesTheTexts)
{
    BuildTextImageText();
    // False deletes backwards and true forwards. At 0 of "de" the item before the caret is the
    // image; once it is gone the texts join and the caret moves to 3, the length of "abc".
    data.Delete(false);
    EXPECT_EQ(Shape(data), "\"abcde\"|3 ");
    data.Delete(false);
    EXPECT_EQ(Shape(data), "\"abde\"|2 ");
    data.Delete(true);
    EXPECT_EQ(Shape(data), "\"abe\"|2 ");
}

TEST_F(EditModel, EmojiSplitsTheTextAndCountsByItsToken)
{
    data.InsertText("abc");
    data.MoveCaretToStart();
    data.MoveCaretRight();
    EXPECT_TRUE(data.InsertEmoji("0101"));
    EXPECT_EQ(Shape(data), "\"a\" [emo:0101] \"bc\"|0 ");
    // An emoji counts as its message token, and "[emo:0101]" has ten characters.
    EXPECT_EQ(data.GetCharCount(), 3u + 10u);
    EXPECT_FALSE(data.IsEmpty());
}

TEST_F(EditModel, CharacterLimitCutsTextAndRefusesWhatDoesNotFit)
{
    data.charLimit = 5;
    data.InsertText("abc");
    // Three of the five characters are used, so "he" still fits and the rest is cut. Images and
    // emoji cannot be cut and are refused whole.
    data.InsertText("hello");
    EXPECT_EQ(Shape(data), "\"abche\"|5 ");
    data.InsertBitmap(MessageEditCtrlBitmapItem::RemoteKind, wxNullBitmap, "r.png");
    EXPECT_FALSE(data.InsertEmoji("0101"));
    EXPECT_EQ(Shape(data), "\"abche\"|5 ");

    // The content may already pass a limit lowered afterwards: no room, not a wrapped one.
    data.charLimit = 3;
    data.InsertText("x");
    EXPECT_FALSE(data.InsertEmoji("0101"));
    EXPECT_EQ(Shape(data), "\"abche\"|5 ");
}

TEST_F(EditModel, ImageLimitHoldsBackImagesAndEmoji)
{
    data.bitmapLimit = 1;
    data.ReplaceWithItem(Image());
    data.ReplaceWithItem(Image());
    // An emoji counts against the image limit too, so it is held back just like the second image.
    data.InsertEmoji("0101");
    EXPECT_EQ(data.GetBitmapCount(), 1);
    EXPECT_EQ(Shape(data), "\"\" [img] \"\"|0 ");
}

TEST_F(EditModel, NormalizeSeparatesImagesAndMergesTexts)
{
    auto first = Image();
    auto second = Image();
    second->caret = 1;
    data.items = {first, second};
    data.Normalize();
    // The empty text between the images gives the caret somewhere to rest and typing somewhere to
    // go.
    EXPECT_EQ(Shape(data), "[img] \"\" [img]|1 ") << "a leading image has no text before it";

    auto a = std::make_shared<MessageEditCtrlTextItem>("ab");
    auto b = std::make_shared<MessageEditCtrlTextItem>("cd");
    b->caret = 1;
    data.items = {a, b, Image()};
    data.Normalize();
    // The caret moves with its text: position 1 in "cd" becomes 2 + 1 = 3 after "ab" is put before
    // it.
    EXPECT_EQ(Shape(data), "\"abcd\"|3 [img] ");
}

TEST_F(EditModel, ImagesFitTheMaximumSize)
{
    struct Case
    {
        wxSize size, maximum, expected;
    };
    // The scale is the tighter of the given limits: 300x150 into 200x200 is scaled by 2/3 to
    // 200x100, and a height limit of 120 alone scales by 0.8 to 240x120.
    const Case cases[] = {
        {{300, 150}, {200, 200}, {200, 100}},
        {{300, 150}, {0, 120}, {240, 120}},
        {{50, 80}, {0, 120}, {75, 120}}, // one free dimension also enlarges
        {{100, 100}, {200, 200}, {100, 100}},
        {{300, 150}, {0, 0}, {300, 150}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageEditCtrlBitmapItem::FitSize(c.size, c.maximum), c.expected)
            << c.size.x << "x" << c.size.y << " in " << c.maximum.x << "x" << c.maximum.y;
}

TEST_F(EditModel, LayoutWrapsImagesAfterText)
{
    data.InsertText("abc");
    data.ReplaceWithItem(Image(40, 30));
    data.InsertText("defghijk");
    // "abc" is 18 px, the image 42 px with its gaps, "defghijk" 48 px; lines add a spacing of 2.
    EXPECT_EQ(data.CalculateLines(layout, 100, 2), 32 + 14);
    EXPECT_EQ(data.lineHeights, (std::vector<int>{32, 14}));
    data.CalculateLines(layout, 50, 2);
    EXPECT_EQ(data.lineHeights, (std::vector<int>{14, 32, 14}));
    data.CalculateLines(layout, 30, 2);
    EXPECT_EQ(data.lineHeights, (std::vector<int>{14, 32, 14, 14})) << "a too wide image gets a line of its own";
}

TEST_F(EditModel, ClickedImageIsFramedAndBackspaceRemovesIt)
{
    data.InsertText("abc");
    auto image = Image(40, 30);
    data.ReplaceWithItem(image);
    // Drawing lays the items out and records where the image lies, so it has to come before the
    // rectangle is read or a point is looked up.
    data.Draw(layout, 110, 0, true);
    // The image sits on the bottom of its 32-px line right after "abc".
    EXPECT_EQ(image->imageRect, wxRect(5 + 18, 5 + 32 - 30, 40, 30));

    // Every item on the clicked line is asked in turn; the last one there keeps the caret.
    data.SetCaretAtPoint(wxPoint(30, 20), 0, layout);
    EXPECT_EQ(Shape(data), "\"abc\" [img] \"\"|0 ");

    // With no caret left in the list, the framed image alone tells Delete what to remove. The
    // caret then comes back at the end of the text before it.
    for (const EditItemPtr& item : data.items)
        item->caret = -1;
    image->selectState = MessageEditCtrlBitmapItem::Framed;
    data.Delete(false);
    EXPECT_EQ(Shape(data), "\"abc\"|3 ");
}

TEST_F(EditModel, TypingOverASelectionReplacesIt)
{
    data.InsertText("abc");
    data.ReplaceWithItem(Image());
    data.InsertText("de");
    // The selection runs across three items. Typing removes them all first, so one text remains
    // with the caret after the new character.
    data.SelectAll();
    data.InsertText("x");
    EXPECT_EQ(Shape(data), "\"x\"|1 ");
}
