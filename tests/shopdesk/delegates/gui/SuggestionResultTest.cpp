/*
 * Checks that a SuggestionResult hands out its dialog while that window lives and null once it is
 * destroyed, even though the answer still succeeds.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>

#include "../ReplyFeeder.h"
#include "protocol/SuggestionResult.h"

TEST(SuggestionResultTest, TheFeedbackDialogReadsNullOnceItClosedBeforeTheAnswer)
{
    auto* dialog = new wxFrame(nullptr, wxID_ANY, "feedback");
    SuggestionResult answer(dialog);
    EXPECT_EQ(answer.GetDialog(), dialog);

    delete dialog;
    ReplyFeeder::Im(answer, "{}");

    EXPECT_TRUE(answer.IsHttpOk());
    EXPECT_EQ(answer.GetDialog(), nullptr);
}
