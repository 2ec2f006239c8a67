#pragma once

#include "MessageEditCtrlItemBase.h"
#include "TextExtentCache.h"

#include <wx/animate.h>
#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>

#include <climits>
#include <vector>

class MessageEditCtrlTextItem;

// The editor's content as an ordered list of text, image and emoji items, with the limits and
// the look; every editing operation of the editor runs here. The list is never empty.
class MessageEditCtrlData
{
public:
    static constexpr unsigned int Unlimited = UINT_MAX;

    MessageEditCtrlData();

    void Reset();
    void InsertText(const wxString& s);
    void InsertTextAndSelect(const wxString& s);
    bool InsertEmoji(const wxString& code);
    void InsertBitmap(int kind, const wxBitmap& bitmap, const wxString& name);
    void InsertAnimation(int kind, const wxAnimation& animation, const wxString& name);
    void ReplaceWithItem(const EditItemPtr& item);

    void MoveCaretLeft();
    void MoveCaretRight();
    void CollapseSelectionToStart();
    void CollapseSelectionToEnd();
    void MoveCaretToStart();
    void MoveCaretToEnd();
    void SetCaretAtPoint(const wxPoint& p, int scrollY, LayoutDc& dc);
    void GetCaretPoint(wxPoint& point, int& height) const;

    void Delete(bool forward);
    bool DeleteSelection();
    void Normalize();

    // Both measure through the data's own cache, so that a change re-measures only the text
    // it touched.
    int CalculateLines(LayoutDc& dc, int width, int lineSpacing);
    void Draw(LayoutDc& dc, int width, int yOffset, bool drawCaret);

    // Puts the selection on the clipboard; without a selection the clipboard keeps what it had.
    void Copy() const;
    bool IsEmpty() const;
    unsigned int GetCharCount() const;
    int GetBitmapCount() const;
    bool HasSelection() const;
    void SelectAll();
    void UnselectAll();
    // Index of the item that holds the caret, or -1.
    int CaretHolder() const;

    // The insertions between the two, e.g. those of one paste, count the characters and the
    // images once at the start and keep the counts and the caret's item as they go, instead of
    // walking every item for each insertion. Changing the items otherwise in between is not
    // allowed.
    void BeginInsertions();
    void EndInsertions();

    std::vector<EditItemPtr> items;
    unsigned int charLimit = Unlimited;
    unsigned int bitmapLimit = Unlimited;
    int topMargin = 5;
    int bottomMargin = 5;
    int leftMargin = 5;
    int rightMargin = 5;
    int lineSpacing = 2;
    wxFont textFont;
    wxColour textColour = *wxBLACK;
    wxSize bitmapSize = wxSize(200, 200);
    int borderSize = 0;
    wxColour borderColour;
    wxFont hintFont;
    wxColour hintColour;
    wxString hintText;
    std::vector<int> lineHeights;

private:
    template <typename InsertFn>
    void InsertAtCaret(const wxString& s, InsertFn insert);
    // Room left under the character limit; 0 once the content already reaches or passes it.
    unsigned int CharRoom() const;
    void GiveCaretTo(size_t index, int position);
    void ClearCarets();
    void CollapseFirstSelected();
    void CollapseLastSelected();
    void DeleteForward(size_t i);
    void DeleteBackward(size_t i);
    void RemoveAt(size_t index);
    bool DeleteSelectionNow();
    MessageEditCtrlTextItem* TextAt(size_t index) const;
    int LayOut(LayoutDc& dc, int width, int lineSpacing);
    void DrawItems(LayoutDc& dc, int yOffset, int lineWidth, bool drawCaret);

    TextExtentCache extentCache;

    struct InsertionCounts
    {
        bool active = false;
        unsigned int chars = 0;
        int bitmaps = 0;
        mutable int caretHolder = -1;
        // Nothing is selected: the first insertion removed the selection.
        bool unselected = false;
    };
    InsertionCounts insertions;
};
