/*
 * Looks up the current user afresh on every call, so a PhraseSource is a snapshot that does not
 * follow a later login or logout. The local shared pointer keeps the user alive while its two
 * texts are read.
 */
#include "phrases/PhraseSource.h"

#include "UserManager.h"

namespace
{
std::shared_ptr<UserInfo> PhraseSourceUser()
{
    return UserManager::Instance()->GetCurrentUser();
}
} // namespace

PhraseSource PhraseSource::Personal()
{
    const auto user = PhraseSourceUser();
    return user ? PhraseSource{user->GetTypePersonal(), user->GetForeignPersonal()} : PhraseSource{};
}

PhraseSource PhraseSource::Team()
{
    const auto user = PhraseSourceUser();
    return user ? PhraseSource{user->GetTypeGroup(), user->GetForeignGroup()} : PhraseSource{};
}

PhraseSource PhraseSource::Import()
{
    const auto user = PhraseSourceUser();
    return user ? PhraseSource{user->GetTypeImport(), user->GetForeignImport()} : PhraseSource{};
}

bool PhraseSource::CurrentUserIsAdmin()
{
    const auto user = PhraseSourceUser();
    return user && user->GetIsAdmin();
}
