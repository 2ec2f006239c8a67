#pragma once

// The keys under which bus messages carry their texts, each spelled here only: a sender and its
// receiver that spell a key differently compile and then silently do nothing. The spellings are
// the bus's own and differ from command to command ("userjid" and "userJid"), so each payload
// struct names the one its command uses.
namespace UiParamKey
{
inline constexpr char UserJid[] = "userjid";
// The send state and the writing notice carry the buyer under this spelling.
inline constexpr char PeerJid[] = "userJid";
inline constexpr char SendState[] = "sendstate";
inline constexpr char MessageUid[] = "messageuid";
inline constexpr char ServiceEnded[] = "successflag";
inline constexpr char Device[] = "device";
inline constexpr char Uploading[] = "isFileUploadCancel";
inline constexpr char InScreen[] = "IsInScreen";
inline constexpr char LinkUserId[] = "userid";
inline constexpr char LinkSellerId[] = "sellerid";
inline constexpr char LinkShopId[] = "shopid";
inline constexpr char PhraseType[] = "phraseType";
inline constexpr char PhraseForeign[] = "phraseForeign";
inline constexpr char UploadUri[] = "uri";
inline constexpr char UploadFilePath[] = "file_path";
inline constexpr char ForceQueryWeb[] = "ForceQueryWeb";
inline constexpr char UpdateImport[] = "update_import";
inline constexpr char UpdateTeam[] = "update_team";
inline constexpr char UpdatePerson[] = "update_person";
} // namespace UiParamKey
