/*
 * Lays out, clicks and selects the parts of a message history without a window, using a measurer
 * with fixed character sizes so that expected pixels can be worked out by hand. Tables hold rows,
 * rows hold cells and cells hold parts; a table's layout goes down through them and comes back as
 * a list of line extents. The fixture shares one set of drawing arguments with a spacing of 5,
 * which the expected cell widths depend on.
 */
#include "FixedSizePart.h"
#include "FixedTextMeasurer.h"
#include "MessageHistoryWindowDrawingArgs.h"
#include "MessageItemBitmapPart.h"
#include "MessageItemEmojiPart.h"
#include "MessageItemTablePart.h"
#include "MessageItemTextPart.h"

#include <gtest/gtest.h>
#include <wx/log.h>

class HistoryPartsTest : public ::testing::Test
{
protected:
    static constexpr int H = FixedTextMeasurer::LineHeight;

    HistoryPartsTest() : dc(measurer), window(dc, wxNullFont), item(dc) { item.spacing = 5; }

    // One row of cells; a width of 0 makes the cell automatic, a negative one leaves it unset.
    static std::shared_ptr<MessageItemTableTr> Row(std::initializer_list<int> widths,
                                                   std::vector<std::shared_ptr<MessageItemTableTd>>* made = nullptr)
    {
        // The cells are appended to made and earlier entries stay, so one vector passed to several
        // calls numbers the cells across rows. Cells are shared with the row, so a test can fill
        // them after the row is built.
        auto row = std::make_shared<MessageItemTableTr>();
        for (const int width : widths)
        {
            auto cell = std::make_shared<MessageItemTableTd>();
            if (width == 0)
                cell->SetAutoWidth(true);
            else if (width > 0)
                cell->SetWidth(width);
            row->AppendTd(cell);
            if (made)
                made->push_back(cell);
        }
        return row;
    }

    // The emoji pictures are not installed beside the tests.
    wxLogNull quietMissingPictures;
    // Members are constructed in this order: dc is built on measurer, and window and item on dc,
    // so measurer has to stay first and dc second.
    FixedTextMeasurer measurer;
    LayoutDc dc;
    MessageHistoryWindowDrawingArgs window;
    MessageItemDrawingArgs item;
};

TEST_F(HistoryPartsTest, ImagesFitIntoTheMaximumKeepingTheirShape)
{
    struct FitCase
    {
        wxSize size, maximum, fitted;
    };
    // A maximum of 0 leaves that dimension free. With both given an image only shrinks: 400x100
    // into 200x200 is halved to 200x50, and 200x100 stays. With one free the other is met exactly,
    // so 100x100 into 0x200 grows to 200x200.
    const FitCase cases[] = {
        {{1200, 800}, {300, 200}, {300, 200}},
        {{200, 100}, {300, 200}, {200, 100}},
        {{100, 100}, {0, 200}, {200, 200}},
        {{100, 100}, {0, 0}, {100, 100}},
        {{400, 100}, {200, 200}, {200, 50}},
        {{100, 400}, {200, 200}, {50, 200}},
    };
    for (const FitCase& c : cases)
        EXPECT_EQ(MessageItemBitmapPart::FitIntoMaximum(c.size, c.maximum), c.fitted)
            << c.size.x << "x" << c.size.y << " into " << c.maximum.x << "x" << c.maximum.y;
}

TEST_F(HistoryPartsTest, CellWidthsInARow)
{
    struct WidthCase
    {
        std::initializer_list<int> widths;
        int rowWidth;
        std::vector<int> expected;
    };
    // Each of the two cells has the spacing of 5 on both sides, 20 pixels in all. An automatic
    // cell takes what is left: 400 - 58 - 20 = 322, and two of them share 300 - 20 as 140 each. An
    // unset cell gets an equal share of the whole row, 300 / 2 = 150, which leaves 300 - 150 - 20
    // = 130 for the automatic one.
    const WidthCase cases[] = {
        {{58, 0}, 400, {58, 322}},
        {{0, 0}, 300, {140, 140}},
        {{-1, 0}, 300, {150, 130}},
    };
    for (const WidthCase& c : cases)
    {
        std::vector<std::shared_ptr<MessageItemTableTd>> cells;
        auto row = Row(c.widths, &cells);
        row->CalculateLines(dc, c.rowWidth, item.spacing, &item, &window);
        std::vector<int> widths;
        for (const auto& cell : cells)
            widths.push_back(cell->GetWidth());
        EXPECT_EQ(widths, c.expected) << c.rowWidth;
    }
}

TEST_F(HistoryPartsTest, CellLines)
{
    MessageItemTableTd cell;
    cell.SetWidth(100);
    cell.AppendPart(std::make_shared<FixedSizePart>(wxSize(150, 40)));
    // The part is wider than the cell, so its line keeps the full 150 and a new line of height 20
    // follows. The used width is still held to the cell's 100.
    EXPECT_EQ(cell.CalculateLines(dc, 100, &item, &window), (LineExtents{{150, 40}, {100, 20}}));
    EXPECT_EQ(cell.GetUsedWidth(), 100);

    MessageItemTableTd narrow;
    narrow.AppendPart(std::make_shared<FixedSizePart>(wxSize(30, 10)));
    narrow.AppendPart(std::make_shared<FixedSizePart>(wxSize(20, 15)));
    // Both parts fit on one line, which is as tall as the taller part and reported at the cell's
    // full width; the used width is the parts' own 30 + 20.
    EXPECT_EQ(narrow.CalculateLines(dc, 100, &item, &window), (LineExtents{{100, 15}}));
    EXPECT_EQ(narrow.GetUsedWidth(), 50);
}

// An image beside a text: the row is as tall as the image, so the next row starts below it.
TEST_F(HistoryPartsTest, RowIsAsTallAsItsTallestCell)
{
    std::vector<std::shared_ptr<MessageItemTableTd>> cells;
    auto card = Row({58, 0}, &cells);
    cells[0]->AppendPart(std::make_shared<FixedSizePart>(wxSize(58, 58)));
    cells[1]->AppendText(std::make_shared<MessageItemTextPart>("title", false));
    auto next = Row({0});
    next->GetCells()[0]->AppendText(std::make_shared<MessageItemTextPart>("price", false));

    MessageItemTablePart table;
    table.AppendTr(card);
    table.AppendTr(next);
    const LineExtents lines = table.CalculateLines(dc, 400, 400, &item, &window);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].GetHeight(), 58);
    EXPECT_EQ(lines[1].GetHeight(), H);
    // "title" is five letters of 6 pixels, so the table is 58 + 30 = 88 wide although it was laid
    // out in 400.
    EXPECT_EQ(table.TableWidth(), 58 + 5 * 6) << "fixed cell plus what the last cell used";
}

// A product card: the picture beside a cell of four text rows. The rows stand beside the
// picture from its top (its height does not go to the title's line) and the card is as tall as
// the picture.
TEST_F(HistoryPartsTest, TextRowsStandBesideAPictureFromItsTop)
{
    std::vector<std::shared_ptr<MessageItemTableTd>> cells;
    auto card = Row({100, 0}, &cells);
    cells[0]->AppendPart(std::make_shared<FixedSizePart>(wxSize(100, 100)));
    auto details = std::make_shared<MessageItemTablePart>();
    for (const char* text : {"title", "price", "old price", "postage"})
    {
        auto line = Row({0});
        line->GetCells()[0]->AppendText(std::make_shared<MessageItemTextPart>(text, false));
        details->AppendTr(line);
    }
    cells[1]->AppendTable(details);
    MessageItemTablePart table;
    table.AppendTr(card);
    // The first three lines keep the text height and the last takes the rest of the 100, so the
    // heights add up to the picture's and whatever follows starts below it.
    EXPECT_EQ(table.CalculateLines(dc, 400, 400, &item, &window),
              (LineExtents{{400, H}, {400, H}, {400, H}, {400, 100 - 3 * H}}));

    // Lines taller than the picture keep their own heights.
    MessageItemTablePart small;
    std::vector<std::shared_ptr<MessageItemTableTd>> smallCells;
    auto thumb = Row({10, 0}, &smallCells);
    smallCells[0]->AppendPart(std::make_shared<FixedSizePart>(wxSize(10, 10)));
    // The same inner table was just laid out with a stretched last line. Here it must come back
    // with four plain heights, so the stretch may not stick to the shared rows.
    smallCells[1]->AppendTable(details);
    small.AppendTr(thumb);
    EXPECT_EQ(small.CalculateLines(dc, 400, 400, &item, &window),
              (LineExtents{{400, H}, {400, H}, {400, H}, {400, H}}));
}

TEST_F(HistoryPartsTest, CellFilledAfterAppendingStillCounts)
{
    std::vector<std::shared_ptr<MessageItemTableTd>> cells;
    MessageItemTablePart table;
    table.AppendTr(Row({100}, &cells));
    // The row is already in the table when its cell is filled, so the 44 has to be found at layout
    // time and not when the row is appended.
    cells[0]->AppendPart(std::make_shared<FixedSizePart>(wxSize(30, 44)));
    EXPECT_EQ(table.CalculateLines(dc, 300, 300, &item, &window), (LineExtents{{300, 44}}));
}

TEST_F(HistoryPartsTest, ClickCallbackRunsItsCountThenClickSelectsAgain)
{
    MessageItemBitmapPart image("pic.png", wxNullBitmap, wxNullBitmap);
    int runs = 0;
    // The callback is kept only when the name equals the image's source, and case counts:
    // "PIC.png" leaves the image as it was. The 2 is the number of clicks that may run it.
    image.SetMouseLeftDownCallback("PIC.png", [&](MessageItemPartBase*) { ++runs; }, 2, false);
    EXPECT_EQ(image.GetClickFlags(), MessageItemPartBase::ClickSelects) << "other source";
    image.SetMouseLeftDownCallback("pic.png", [&](MessageItemPartBase*) { ++runs; }, 2, false);
    EXPECT_EQ(image.GetClickFlags(), MessageItemPartBase::ClickRunsCallback);

    const wxMouseEvent click(wxEVT_LEFT_DOWN);
    image.ClickSelect();
    EXPECT_FALSE(image.HasSelectContent()) << "a waiting callback keeps the click from selecting";
    // Three clicks against a count of two: the third no longer runs the callback, and from then on
    // ClickSelect works again.
    for (int i = 0; i < 3; ++i)
        image.DoMouseLeftDown(click);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(image.GetClickFlags(), MessageItemPartBase::ClickSelects);
    image.ClickSelect();
    EXPECT_EQ(image.GetSelectState(), MessageItemBitmapPart::ClickSelected);
}

TEST_F(HistoryPartsTest, TextsOfSelectedParts)
{
    MessageItemBitmapPart image("abc.jpg", wxNullBitmap, wxNullBitmap);
    MessageItemBitmapPart unnamed("", wxNullBitmap, wxNullBitmap);
    MessageItemEmojiPart emoji("0101");
    MessageItemTextPart text("hello", false);
    EXPECT_EQ(image.GetSelectedText(), "") << "not selected";
    // Parts give their text to a selection only after being selected, pictures and emoji as
    // tokens. An image with an empty source still yields a token, with nothing after the colon.
    for (MessageItemPartBase* part : std::initializer_list<MessageItemPartBase*>{&image, &unnamed, &emoji, &text})
        part->SelectAll();
    EXPECT_EQ(image.GetSelectedText(), "[img:abc.jpg]");
    EXPECT_EQ(unnamed.GetSelectedText(), "[img:]");
    EXPECT_EQ(emoji.GetSelectedText(), "[emo:0101]");
    EXPECT_EQ(text.GetSelectedText(), "hello");
    EXPECT_EQ(image.GetPlainSelectedText(), "") << "a copy as plain text leaves pictures out";
}

TEST_F(HistoryPartsTest, TableTextsEndEveryRowWithALineFeed)
{
    std::vector<std::shared_ptr<MessageItemTableTd>> cells;
    MessageItemTablePart table;
    table.AppendTr(Row({50, 50}, &cells));
    table.AppendTr(Row({50}, &cells));
    cells[0]->AppendText(std::make_shared<MessageItemTextPart>("a", false));
    cells[1]->AppendBitmap(std::make_shared<MessageItemBitmapPart>("p", wxNullBitmap, wxNullBitmap));
    cells[2]->AppendText(std::make_shared<MessageItemTextPart>("b", false));
    // Cells of a row are joined without a separator. GetText needs no selection and includes the
    // picture's token, while the plain selected text drops it but keeps both line feeds.
    EXPECT_EQ(table.GetText(), "a[img:p]\nb\n");
    table.SelectAll();
    EXPECT_EQ(table.GetPlainSelectedText(), "a\nb\n");
}
