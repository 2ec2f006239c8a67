#include "dialogs/RelatedWebViews.h"

#include <glib-object.h>

#include "dialogs/WebViewLibrary.h"

// Takes over WebKit's maker of plain views for wx's web view library, which is opened after the
// program and binds to the program's exported symbols first.
extern "C" __attribute__((visibility("default"))) void* webkit_web_view_new()
{
    return RelatedWebViews::NewView();
}

void*& RelatedWebViews::Anchor()
{
    static void* anchor = nullptr;
    return anchor;
}

void RelatedWebViews::MakeAnchor()
{
    if (Anchor())
        return;
    // WebKit's own maker, found in the library's dependencies and not in the program.
    using NewViewFunction = void* (*)();
    void* anchor = reinterpret_cast<NewViewFunction>(WebViewLibrary::WebKitEntry("webkit_web_view_new"))();
    Anchor() = g_object_ref_sink(anchor);
}

void* RelatedWebViews::NewView()
{
    MakeAnchor();
    using TypeFunction = GType (*)();
    const GType viewType = reinterpret_cast<TypeFunction>(WebViewLibrary::WebKitEntry("webkit_web_view_get_type"))();
    // Only the process is shared: each view keeps its own settings and page scripts, which
    // `webkit_web_view_new_with_related_view` would take from the anchor.
    return g_object_new(viewType, "related-view", Anchor(), nullptr);
}
