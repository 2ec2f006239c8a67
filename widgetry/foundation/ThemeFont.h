#pragma once

// The theme's fonts by the role they play. The numbers are the theme's keys; several roles share
// a size and weight, each keeps its own name.
enum class ThemeFont : int
{
    // 12 px: labels, list lines, badges.
    Text = 1,
    // 12 px: what the user types in small fields.
    FieldText = 2,
    // 14 px: message texts and the editor.
    MessageText = 3,
    // Sizes no window draws with yet, kept with their keys.
    SpareText = 4,
    SpareTextSecond = 5,
    SpareLargeText = 6,
    // 13 px: the screen capture's toolbar buttons.
    ToolbarText = 7,
    // 15 px: the choice of the contact search.
    ChoiceText = 8,
    // 12 px bold: names in the contact and conversation lists.
    ListName = 9,
    // 14 px bold: buttons, tabs, setting labels.
    ButtonText = 10,
    // 16 px bold: the contact's name above the chat.
    ProfileName = 11,
    SpareHeadline = 12,
    // Frameless dialogs: caption, sub-caption (also the viewer's zoom label) and the bracket.
    DialogTitle = 13,
    DialogSubtitle = 14,
    DialogBracket = 15,
};
