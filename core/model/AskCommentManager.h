#pragma once

#include <vector>

#include <wx/string.h>

// The rating-invitation texts a staff member can send to a buyer, in the order they were
// added and without repeats, and whether invitations are on.
class AskCommentManager
{
public:
    AskCommentManager() = default;
    AskCommentManager(const AskCommentManager&) = default;
    AskCommentManager& operator=(const AskCommentManager&) = default;
    virtual ~AskCommentManager() = default;

    // Ignored when the exact text (letter case included) is already listed.
    void InsertAskComment(const wxString& text);
    // Index of the text, or -1.
    int FindAskComment(const wxString& text) const;
    std::vector<wxString> GetAskComment() const { return askComments_; }
    int GetAskCommentSize() const { return static_cast<int>(askComments_.size()); }
    // Empties the list; the switch stays as it is.
    void Clear() { askComments_.clear(); }

    void SetIsAskComment(bool isAskComment) { isAskComment_ = isAskComment; }
    bool GetIsAskComment() const { return isAskComment_; }

private:
    bool isAskComment_ = true;
    std::vector<wxString> askComments_;
};
