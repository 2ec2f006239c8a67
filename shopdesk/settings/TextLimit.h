#pragma once

class wxTextCtrl;

// A character limit on a text field, single- or multi-line. GTK limits only single-line
// fields itself; a multi-line field drops what goes beyond the limit as it arrives.
class TextLimit
{
public:
    static void Apply(wxTextCtrl* text, unsigned long limit);
};
