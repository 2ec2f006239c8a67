/*
 * A bad image record, a real picture and a text are written into one MessageEditDataObject, whose
 * bytes are then read back from a second one in the same order, to show that a payload that is no
 * image costs only its own record.
 */
#include "MessageEditDataObject.h"

#include <wx/image.h>

#include <gtest/gtest.h>

TEST(EditRecordImagesTest, ImageRecordRoundTripsAndABadPayloadIsSkipped)
{
    wxImage red(7, 5);
    red.SetRGB(wxRect(0, 0, 7, 5), 200, 10, 10);
    MessageEditDataObject written;
    written.AppendString("notapicture", MessageEditDataObject::ImageRecord);
    written.AppendBitmap(wxBitmap(red));
    written.AppendString("after", MessageEditDataObject::TextRecord);

    MessageEditDataObject read;
    read.SetData(written.GetDataSize(), written.GetBytes().data());
    wxBitmap bitmap;
    EXPECT_EQ(read.GetNextType(), MessageEditDataObject::ImageRecord);
    EXPECT_FALSE(read.GetBitmap(bitmap)) << "a type-3 record that is no image gives none";
    EXPECT_FALSE(bitmap.IsOk());
    ASSERT_EQ(read.GetNextType(), MessageEditDataObject::ImageRecord) << "and is skipped";
    ASSERT_TRUE(read.GetBitmap(bitmap));
    EXPECT_EQ(bitmap.GetSize(), wxSize(7, 5));
    wxImage back = bitmap.ConvertToImage();
    // Every pixel was painted the same colour, so one from inside the 7 x 5 picture is enough.
    EXPECT_EQ(back.GetRed(3, 2), 200);
    wxString text;
    ASSERT_TRUE(read.GetAsText(text));
    EXPECT_EQ(text, "after");
}
