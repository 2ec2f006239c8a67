#pragma once

// The theme's colours by the role they play. The numbers are the theme's keys: several roles
// may share a value, each keeps its own name, and one role has one name wherever it shows.
// Keys 1 to 65 are the table the controls were built against; from 66 on are the windows' own
// lines, texts and highlights.
enum class ThemeColour : int
{
    // Frameless dialogs: caption texts and the caption's bracket.
    DialogTitle = 1,
    DialogSubtitle = 2,
    DialogBracket = 3,
    DialogBracketBackground = 4,
    // The frame around the part of the bracket a click selected.
    DialogBracketOutline = 81,

    // The image viewer's backdrop and its rounded frame.
    ViewerBackground = 9,
    ViewerFrame = 80,

    // The blue of the message-centre dialog, its send button and the capture frame.
    AccentBlue = 7,
    AccentBluePressed = 8,

    LightGreyFill = 11,
    DarkText = 12,
    White = 13,
    PrimaryText = 14,
    SecondaryText = 15,
    BorderGrey = 16,
    ButtonWhite = 18,

    // Message bubbles per kind of sender: name and time, border, fill and keyword highlight.
    BuyerName = 19,
    BuyerBorder = 20,
    BuyerFill = 21,
    BuyerHighlight = 22,
    MerchantName = 23,
    MerchantBorder = 24,
    MerchantFill = 25,
    MerchantHighlight = 26,
    ServiceName = 27,
    ServiceBorder = 28,
    ServiceFill = 29,
    ServiceHighlight = 30,

    // The chat history tab's header and its way back.
    HistoryHeader = 26,
    HistoryLinkNormal = 32,
    HistoryLinkVisited = 33,
    HistoryLinkHover = 34,

    QuietButtonFill = 42,
    SystemMessageBackground = 43,

    // The red buttons (normal, hover, pressed) and the grey ones (the same and disabled).
    RedButton = 49,
    RedButtonHover = 50,
    RedButtonPressed = 51,
    GreyButton = 52,
    GreyButtonHover = 53,
    GreyButtonPressed = 54,
    GreyButtonDisabled = 55,

    CaptionRed = 56,
    ListText = 57,
    ChatCaptionRed = 59,
    RowHover = 61,
    RowSelected = 62,
    HistoryBackground = 62,
    PaleBackground = 63,
    // The frame around the emoji under the pointer.
    EmojiCellFrame = 58,
    SearchFrameOpen = 64,

    // Lines: scroll tracks, separators under captions, frames around fields.
    LineGrey = 66,
    // Grey surfaces: the caption area of the grey dialogs, phrase group rows, the settings
    // window's navigation.
    PanelGrey = 82,
    // Texts that tell of a failure or a state to act on.
    StatusRed = 67,
    // Red texts and links that lead the eye: steps, the login's message, the import template.
    NoticeRed = 68,
    SuccessGreen = 69,
    // Texts that step back: hints in empty fields, disabled menu items.
    FaintText = 70,
    PhraseRowHighlight = 71,
    FieldBorder = 72,
    // The chat window's outer border and the line beside its navigation column.
    ChatBorder = 73,
    // The lines between the chat window's columns and above its toolbar.
    ChatDivider = 74,
    SearchRowHighlight = 75,
    InfoTabRed = 76,
    TipText = 77,
    NavigationLabel = 78,
    // The settings window's spare phrase page (frame and inner panel).
    SparePageFrame = 79,
    SparePage = 45,
};
