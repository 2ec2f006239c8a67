/*
 * Edits a group's phrases in place; deletion and update share one linear search by uid, so both
 * act on the earliest match.
 */
#include "PhraseGroup.h"

#include <algorithm>

// Appends without checking the uid: a duplicate is kept, and the edits reach it only once the
// earlier one is deleted.
void PhraseGroup::AddPhrase(const PhraseContent& phrase)
{
    phraseContents_.push_back(phrase);
}

void PhraseGroup::DeletePhrase(const wxString& phraseuid)
{
    const auto found = Find(phraseuid);
    if (found != phraseContents_.end())
        phraseContents_.erase(found);
}

void PhraseGroup::UpdatePhrase(const PhraseContent& phrase)
{
    const auto found = Find(phrase.GetPhraseuid());
    if (found == phraseContents_.end())
        return;
    found->SetPhrasecontent(phrase.GetPhrasecontent());
    found->SetPhraseremark(phrase.GetPhraseremark());
}

std::vector<PhraseContent>::iterator PhraseGroup::Find(const wxString& phraseuid)
{
    return std::find_if(phraseContents_.begin(), phraseContents_.end(),
                        [&phraseuid](const PhraseContent& phrase) { return phrase.GetPhraseuid() == phraseuid; });
}
