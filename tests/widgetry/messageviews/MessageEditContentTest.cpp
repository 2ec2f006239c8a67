/*
 * Covers what happens to a message between the edit control and sending: its items are walked,
 * joined into message text, and local images are given remote names once uploaded. For uploads the
 * order matters: GetLocalFiles lists the paths, UpdateLocalFileName ties a path to an upload's
 * name, and SetCorrespondingRemote finds the images by that name and returns how many uploads are
 * still awaited. Tests that need real files work in a temporary folder made and removed around
 * each one.
 */
#include "MessageEditContent.h"
#include "MessageEditContentData.h"
#include "MessageEditCtrlBitmapItem.h"
#include "MessageEditCtrlEmojiItem.h"
#include "MessageEditCtrlTextItem.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/ffile.h>

#include <memory>

namespace
{
EditItemPtr ContentTestImage(int kind, const wxString& name)
{
    // Only a local image keeps the name as its path; remote and memory images get it as their
    // remote name, which is why the memory image below is given an empty one.
    auto image = std::make_shared<MessageEditCtrlBitmapItem>(kind);
    (kind == MessageEditCtrlBitmapItem::LocalKind ? image->localPath : image->remoteName) = name;
    return image;
}

MessageEditContent ContentOf(std::vector<EditItemPtr> items)
{
    auto data = new MessageEditContentData;
    data->items = std::move(items);
    return MessageEditContent(data);
}

class EditContentFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // CreateTempFileName creates a file to claim a unique name. That file has to go before a
        // folder can take the same name.
        folder = wxFileName::CreateTempFileName("edit-content");
        wxRemoveFile(folder);
        ASSERT_TRUE(wxFileName::Mkdir(folder));
    }
    void TearDown() override { wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE); }

    wxString FileOfSize(const wxString& name, size_t bytes)
    {
        const wxString path = folder + "/" + name;
        // The file is closed when it leaves scope on return, so all bytes are written before a
        // test asks for the size.
        wxFFile file(path, "wb");
        file.Write(std::string(bytes, 'x').data(), bytes);
        return path;
    }

    wxString folder;
};
} // namespace

TEST(EditContent, MessageTextJoinsTextAndTokens)
{
    MessageEditContent content = ContentOf({std::make_shared<MessageEditCtrlTextItem>("hi"),
                                            std::make_shared<MessageEditCtrlEmojiItem>("0101"),
                                            ContentTestImage(MessageEditCtrlBitmapItem::RemoteKind, "a.png"),
                                            ContentTestImage(MessageEditCtrlBitmapItem::MemoryKind, ""),
                                            std::make_shared<MessageEditCtrlTextItem>("[img:x]")});
    EXPECT_EQ(content.GetAsMessageText(), "hi[emo:0101][img:a.png][img:x]")
        << "a memory image adds nothing and typed tokens go out unchanged";
}

TEST(EditContent, WalksTheItemsInOrder)
{
    MessageEditContent content = ContentOf({std::make_shared<MessageEditCtrlTextItem>("hi"),
                                            std::make_shared<MessageEditCtrlEmojiItem>("0101"),
                                            ContentTestImage(MessageEditCtrlBitmapItem::LocalKind, "/p.png")});
    // MoveFirst stands before the first item, so nothing is current until MoveNext has been
    // called.
    content.MoveFirst();
    EXPECT_FALSE(content.IsText());
    ASSERT_TRUE(content.MoveNext());
    EXPECT_EQ(content.GetText(), "hi");
    ASSERT_TRUE(content.MoveNext());
    EXPECT_TRUE(content.IsEmoji());
    EXPECT_FALSE(content.IsLocalImage()) << "an emoji is no image";
    EXPECT_EQ(content.GetEmoji(), "0101");
    ASSERT_TRUE(content.MoveNext());
    EXPECT_EQ(content.GetLocalImageFileName(), "/p.png");
    // Asking an item for content of another kind gives an empty string.
    EXPECT_EQ(content.GetText(), "");
    EXPECT_FALSE(content.MoveNext());

    // The items travel through both moves; content and moved are not used again afterwards.
    MessageEditContent moved(std::move(content));
    MessageEditContent assigned;
    assigned = std::move(moved);
    EXPECT_FALSE(assigned.IsEmpty());
    assigned.Clear();
    EXPECT_TRUE(assigned.IsEmpty());
}

TEST_F(EditContentFiles, OneUploadNamesEveryImageOfAPath)
{
    const wxString path = FileOfSize("p.png", 10);
    const wxString other = FileOfSize("q.png", 10);
    MessageEditContent content = ContentOf({ContentTestImage(MessageEditCtrlBitmapItem::LocalKind, path),
                                            ContentTestImage(MessageEditCtrlBitmapItem::LocalKind, other),
                                            ContentTestImage(MessageEditCtrlBitmapItem::LocalKind, path)});
    // Two of the three images share a path, which is listed once, in order of first appearance.
    EXPECT_EQ(content.GetLocalFiles(), (std::vector<wxString>{path, other}));
    content.UpdateLocalFileName(path, "up-1");
    content.UpdateLocalFileName(other, "up-2");
    // The count is of paths, not images: three images wait here but only two uploads.
    EXPECT_EQ(content.SetCorrespondingRemote("unknown", "x.png"), 2u) << "an unknown upload counts nothing";
    EXPECT_EQ(content.SetCorrespondingRemote("up-1", "r1.png"), 1u);
    // The upload names both images of its path. The image in between has no remote name yet and
    // adds nothing to the text, so sending before the count reaches 0 would lose it.
    EXPECT_EQ(content.GetAsMessageText(), "[img:r1.png][img:r1.png]");
    EXPECT_EQ(content.SetCorrespondingRemote("up-2", "r2.png"), 0u);
    EXPECT_EQ(content.GetAsMessageText(), "[img:r1.png][img:r2.png][img:r1.png]");
}

TEST_F(EditContentFiles, SizeCheckAcceptsTheLimitAndRefusesMore)
{
    struct Case
    {
        const char* name;
        size_t bytes;
        bool passes;
    };
    // The limit is 2 * 1024 * 1024 bytes and is itself allowed; one byte more is refused.
    const Case cases[] = {{"exact.png", 2097152, true}, {"over.png", 2097153, false}};
    for (const Case& c : cases)
    {
        MessageEditContent content =
            ContentOf({ContentTestImage(MessageEditCtrlBitmapItem::LocalKind, FileOfSize(c.name, c.bytes))});
        EXPECT_EQ(content.CheckLocalImageFileSizes(2097152), c.passes) << c.name;
    }
    // A file that cannot be found fails the check, while content without images passes even a
    // limit of 0.
    MessageEditContent missing = ContentOf({ContentTestImage(MessageEditCtrlBitmapItem::LocalKind, folder + "/gone.png")});
    EXPECT_FALSE(missing.CheckLocalImageFileSizes(2097152));
    EXPECT_TRUE(ContentOf({}).CheckLocalImageFileSizes(0));
}
