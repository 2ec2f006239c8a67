#pragma once

class wxWindow;

// WebKit draws a view only from its web process's rendering at the view's current size; when
// that has not arrived, the draw waits for it, up to half a second, and holds the whole window
// meanwhile. A new view's first size is the slow one: its web process renders the page for the
// first time. From its first size on, the view's drawing is skipped, and its parent's
// background shows through, until WebKit asks to draw it again, which it does when that
// rendering arrives, or until a deadline, after which it draws as WebKit would.
class FirstDrawHold
{
public:
    // `view` is a web view not yet shown; the hold lives as long as its widget.
    static void Attach(wxWindow& view);

private:
    enum class Stage
    {
        Unsized,
        Sized,
        FirstDrawSkipped,
        Released
    };

    Stage stage_ = Stage::Unsized;
    unsigned deadline_ = 0;
    void* widget_ = nullptr;

    explicit FirstDrawHold(void* widget);
    ~FirstDrawHold();

    void OnSized();
    bool SkipsDraw();
    void Release();

    static void Destroy(void* hold);
};
