/*
 * Exercises a model of shared rows that tracks a selected and a hovered row while rows are
 * inserted, deleted, moved, sorted and cleared. The fixture swaps in an assertion handler that
 * records each failed wx check in a global list and puts the former handler back afterwards. Tests
 * can therefore compare both the refusal of a bad index and the exact assertion it raised, or show
 * that a call refused silently.
 */
#include "ListRowModel.h"

#include <gtest/gtest.h>
#include <wx/debug.h>

#include <string>
#include <vector>

struct ModelRow
{
    explicit ModelRow(std::string name, int rank = 0) : name(std::move(name)), rank(rank) {}
    std::string name;
    int rank;
    bool selected = false;
    bool hovered = false;
};

// Global because a wx assertion handler is a plain function pointer and cannot carry the fixture
// along.
std::vector<wxString> modelAssertions;

// Returns normally, so the model runs on into its own refusal path after a failed check. Condition
// and message are joined to let a test compare both as one string.
void RecordModelAssertion(const wxString&, int, const wxString&, const wxString& condition,
                          const wxString& message)
{
    modelAssertions.push_back(condition + " in " + message);
}

class ListRowModelTest : public ::testing::Test
{
protected:
    using Model = ListRowModel<ModelRow>;
    using Successor = Model::LastRowSuccessor;

    void SetUp() override
    {
        // The list outlives each test, so entries of the test before would otherwise be counted
        // here.
        modelAssertions.clear();
        previousHandler = wxSetAssertHandler(RecordModelAssertion);
    }
    void TearDown() override { wxSetAssertHandler(previousHandler); }

    // Appends in the given order: an index equal to the row count is valid for Insert.
    void Fill(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            model.Insert(model.Count(), std::make_shared<ModelRow>(name));
    }

    // Joins the row names so that a whole row order compares as one string, such as "bcad".
    std::string Names() const
    {
        std::string names;
        for (const auto& row : model.Rows())
            names += row->name;
        return names;
    }

    // This name is the prefix in the recorded messages, as in "TestListData::MoveItem".
    Model model{"TestListData"};
    wxAssertHandler_t previousHandler = nullptr;
};

TEST_F(ListRowModelTest, DeletingTheSelectedRowMovesTheSelection)
{
    struct Case
    {
        const char* what;
        int rows;
        unsigned selected;
        unsigned deleted;
        Successor rule;
        unsigned selectionAfter;
    };
    const unsigned none = Model::None;
    // The indexes selected and deleted count before the deletion, selectionAfter counts after it.
    // With three rows, 2 selected and 0 deleted, the same row is then found at 1.
    const Case cases[] = {
        {"middle row: the next one", 3, 1, 1, Successor::PreviousRow, 1},
        {"last row: the previous one", 3, 2, 2, Successor::PreviousRow, 1},
        {"last of two: row 0", 2, 1, 1, Successor::PreviousRow, 0},
        {"only row: none", 1, 0, 0, Successor::PreviousRow, none},
        {"above the selection: it follows its row", 3, 2, 0, Successor::PreviousRow, 1},
        {"last of three, never row 0: row 1", 3, 2, 2, Successor::PreviousRowButNotRowZero, 1},
        {"last of two, never row 0: none", 2, 1, 1, Successor::PreviousRowButNotRowZero, none},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        model.Clear();
        // Clear() keeps the reference to the selected row, so the selection has to be dropped
        // separately before the next case.
        model.ClearSelection();
        for (int row = 0; row < c.rows; ++row)
            model.Insert(model.Count(), std::make_shared<ModelRow>(std::string(1, char('a' + row))));
        // Taken before Erase, since afterwards the same index may name another row.
        const auto selected = model.At(c.selected);
        model.Select(c.selected);
        model.Erase(c.deleted, c.rule);
        EXPECT_EQ(model.Selection(), c.selectionAfter);
        if (c.selectionAfter != none)
        {
            EXPECT_TRUE(model.At(c.selectionAfter)->selected);
        }
        if (c.deleted != c.selected)
        {
            // Compares the shared pointers: when another row goes, the very same object must stay
            // selected, whatever its index is now.
            EXPECT_EQ(model.selected, selected);
        }
    }
    EXPECT_TRUE(modelAssertions.empty());
}

TEST_F(ListRowModelTest, SelectAnswersTheOldIndexAndRefusesBadIndexes)
{
    Fill({"a", "b", "c"});
    EXPECT_EQ(model.Select(1), Model::None);
    // Index 3 equals the row count and is refused; the answer is the selection that stays in
    // place.
    EXPECT_EQ(model.Select(3), 1u);
    EXPECT_EQ(model.Selection(), 1u) << "the row count is not a row";
    ASSERT_EQ(modelAssertions.size(), 1u);
    EXPECT_EQ(modelAssertions[0], "n >= 0 && n < items.size() in TestListData::SetSelection");

    const auto old = model.At(1);
    // None is accepted as a request to clear the selection, and the flag on the old row is reset
    // with it.
    EXPECT_EQ(model.Select(Model::None), 1u);
    EXPECT_EQ(model.Selection(), Model::None);
    EXPECT_FALSE(old->selected);
}

TEST_F(ListRowModelTest, TheSelectionStaysWithItsItemWhenRowsMove)
{
    Fill({"a", "b", "c", "d"});
    model.Select(0);
    // The target index counts after the row was taken out: "abcd" without "a" is "bcd", and
    // putting "a" at 2 gives "bcad".
    EXPECT_TRUE(model.Move(0, 2));
    EXPECT_EQ(Names(), "bcad");
    EXPECT_EQ(model.Selection(), 2u);
    EXPECT_TRUE(model.Move(3, 0));
    EXPECT_EQ(Names(), "dbca");

    // Moving a row onto itself answers false without an assertion; both recorded ones come from
    // Move(4, 5).
    EXPECT_FALSE(model.Move(1, 1));
    EXPECT_FALSE(model.Move(4, 5));
    EXPECT_EQ(Names(), "dbca");
    ASSERT_EQ(modelAssertions.size(), 2u) << "both indexes are checked";
    EXPECT_EQ(modelAssertions[0], "from >= 0 && from < items.size() in TestListData::MoveItem");
    EXPECT_EQ(modelAssertions[1], "to >= 0 && to < items.size() in TestListData::MoveItem");
}

TEST_F(ListRowModelTest, InsertingAndReadingOutsideTheRowsIsRefused)
{
    Fill({"a"});
    // With one row, 1 appends and 2 would leave a gap, so 2 is refused.
    EXPECT_EQ(model.Insert(2, std::make_shared<ModelRow>("x")), Model::None);
    EXPECT_EQ(model.Insert(1, std::make_shared<ModelRow>("b")), 1u);
    EXPECT_EQ(model.CheckedAt(2), nullptr);
    EXPECT_EQ(model.At(2), nullptr);
    ASSERT_EQ(modelAssertions.size(), 2u) << "the unchecked read is silent";
    EXPECT_EQ(modelAssertions[0], "n >= 0 && n <= items.size() in TestListData::InsertItem");
    EXPECT_EQ(modelAssertions[1], "n >= 0 && n < items.size() in TestListData::GetItem");
}

TEST_F(ListRowModelTest, FieldAccessToMissingRowsChangesNothing)
{
    Fill({"a"});
    EXPECT_EQ(model.Emplace(2, "x"), Model::None);
    EXPECT_EQ(model.Emplace(1, "b", 7), 1u);
    model.Set(5, &ModelRow::rank, 3);
    model.CheckedSet(5, &ModelRow::name, std::string("y"));
    EXPECT_EQ(Names(), "ab");
    // A read from a missing row answers an empty value of the field's type, here 0 and below "".
    EXPECT_EQ(model.Get(5, &ModelRow::rank), 0);
    EXPECT_EQ(model.CheckedGet(5, &ModelRow::name), "");
    EXPECT_EQ(model.Get(1, &ModelRow::rank), 7);
    ASSERT_EQ(modelAssertions.size(), 3u) << "only the refused insert and the checked forms assert";
    EXPECT_EQ(modelAssertions[0], "n >= 0 && n <= items.size() in TestListData::InsertItem");
    EXPECT_EQ(modelAssertions[2], "n >= 0 && n < items.size() in TestListData::GetItem");
}

TEST_F(ListRowModelTest, ClearingKeepsTheReferencesButNoRowHoldsThem)
{
    Fill({"a", "b"});
    model.Select(1);
    model.Hover(model.At(0));
    model.Clear();
    EXPECT_EQ(model.Count(), 0u);
    // The selected row is still referenced, but it is no longer among the rows, so there is no
    // index to answer.
    EXPECT_EQ(model.Selection(), Model::None);
    ASSERT_NE(model.selected, nullptr);
    EXPECT_EQ(model.selected->name, "b");
    EXPECT_EQ(model.hovered->name, "a");
}

TEST_F(ListRowModelTest, SortingKeepsTheOrderOfEqualRows)
{
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    // Ranks run 0, 1, 2, 0 and so on: "adgj" share rank 0, "behk" rank 1 and "cfil" rank 2. Within
    // each group the insertion order must survive ten sorts in a row.
    for (int i = 0; i < 12; ++i)
        model.Insert(model.Count(), std::make_shared<ModelRow>(names[i], i % 3));
    for (int tick = 0; tick < 10; ++tick)
        model.StableSort([](const auto& first, const auto& second) { return first->rank < second->rank; });
    EXPECT_EQ(Names(), "adgjbehkcfil");
}
