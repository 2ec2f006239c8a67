#pragma once

// The number every phrase change carries to name the list and the operation; the answer
// brings it back. The personal ones are also the delete codes of an edit's origin list.
enum PhraseHandleType : int
{
    HANDLE_TEAM_ADD_GROUP = 2,
    HANDLE_TEAM_RENAME_GROUP = 3,
    HANDLE_TEAM_DELETE_GROUP = 6,
    HANDLE_PERSONAL_ADD_GROUP = 11,
    HANDLE_PERSONAL_RENAME_GROUP = 12,
    HANDLE_PERSONAL_DELETE_GROUP = 15,
    HANDLE_TEAM_ADD_PHRASE = 28,
    HANDLE_TEAM_EDIT_PHRASE = 29,
    HANDLE_TEAM_DELETE_PHRASE = 32,
    HANDLE_PERSONAL_ADD_PHRASE = 35,
    HANDLE_PERSONAL_EDIT_PHRASE = 38,
    HANDLE_PERSONAL_DELETE_PHRASE = 41,
};

// The team's handle types; every other one names the personal list.
inline bool IsTeamHandle(int handle)
{
    switch (handle)
    {
    case HANDLE_TEAM_ADD_GROUP:
    case HANDLE_TEAM_RENAME_GROUP:
    case HANDLE_TEAM_DELETE_GROUP:
    case HANDLE_TEAM_ADD_PHRASE:
    case HANDLE_TEAM_EDIT_PHRASE:
    case HANDLE_TEAM_DELETE_PHRASE:
        return true;
    default:
        return false;
    }
}
