/*
 * Builds relative request addresses by chaining SheetQuery::Add calls on a path, in the order the
 * parameters appear. Import chooses the phrase source itself from the user, while Export takes it
 * from the caller.
 */
#include "phrases/PhraseSheetAddress.h"

#include <cpprest/uri.h>

#include "UserInfo.h"

namespace
{
const char* const SheetApiVersion = "2";
const char* const SheetNobodysSource = "1";

class SheetQuery
{
public:
    explicit SheetQuery(const char* path) : text_(path) {}

    SheetQuery& Add(const char* name, const wxString& value)
    {
        // The first parameter follows "?", later ones "&". Values are percent-encoded as UTF-8, so
        // "a&b" becomes "a%26b" and cannot start another parameter; names are appended as they
        // are.
        text_ << (first_ ? "?" : "&") << name << "="
              << wxString::FromUTF8(web::uri::encode_data_string(value.utf8_string()));
        first_ = false;
        return *this;
    }

    const wxString& Text() const { return text_; }

private:
    wxString text_;
    bool first_ = true;
};
} // namespace

const char* const PhraseSheetAddress::ImportPath = "im/phrasegroup/importExcelPhrase";
const char* const PhraseSheetAddress::ExportPath = "im/phrasegroup/exportExcelPhrase";

wxString PhraseSheetAddress::Import(const std::shared_ptr<UserInfo>& user, bool teamTarget, bool override)
{
    wxString type = SheetNobodysSource;
    wxString foreign = SheetNobodysSource;
    wxString token;
    if (user)
    {
        // Asking for the team is not enough: without administrator rights the import falls back to
        // the personal source.
        const bool team = teamTarget && user->GetIsAdmin();
        type = team ? user->GetTypeGroup() : user->GetTypePersonal();
        foreign = team ? user->GetForeignGroup() : user->GetForeignPersonal();
        token = user->GetIMToken();
    }
    // Text returns a reference into the temporary SheetQuery, so the result must be copied, as the
    // by-value return does.
    return SheetQuery(ImportPath)
        .Add("phraseType", type)
        .Add("phraseForeign", foreign)
        .Add("isOverride", override ? "1" : "0")
        .Add("api-version", SheetApiVersion)
        .Add("im_token", token)
        .Text();
}

wxString PhraseSheetAddress::Export(const wxString& phraseType, const wxString& phraseForeign, const wxString& imToken)
{
    return SheetQuery(ExportPath)
        .Add("phraseType", phraseType)
        .Add("phraseForeign", phraseForeign)
        .Add("api-version", SheetApiVersion)
        .Add("im_token", imToken)
        .Text();
}
