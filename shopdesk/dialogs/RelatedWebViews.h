#pragma once

// WebKit runs a web process for every view that is not made related to another: each view of
// the program cost a process of its own (tens of MB each), a page not yet shown included. wx's
// web view asks WebKit for a plain view, so the program takes that request over (its own
// `webkit_web_view_new`, which the executables export so that the library dlopened later binds
// to it) and makes every view related to one anchor view: all the program's pages share one
// web process. The anchor is never shown and loads no page; making it is most of the cost of a
// first view (the engine's settings, its page proxy, the accessibility bridge's objects), so
// it is made ahead of need, at an idle moment (see WebEngineWarmUp), or else with the first view.
// UI thread only.
class RelatedWebViews
{
public:
    // Makes the anchor view once; it lives as long as the process.
    static void MakeAnchor();
    // A new view (a floating GtkWidget reference, as WebKit's own maker gives) related to the
    // anchor.
    static void* NewView();

private:
    static void*& Anchor();
};
