#pragma once

// The main bar stays above every other window; a modal box or file dialog of the program
// opened under it would be covered where the bar is, and could not be moved away while it
// holds the program. Once installed, every modal window of the program is kept above the
// others too, so the desktop stacks it over the bar.
class ModalStacking
{
public:
    // Idempotent; call once the toolkit runs.
    static void Install();
};
