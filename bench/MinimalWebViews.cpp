// The yardstick of the conversations' memory benchmark: the least a GTK program does to show the
// same web pages as the chat window's information column. One anchor view that loads nothing,
// and one view per page address given, each made related to the anchor so that all share one
// web process, in a notebook as the column's tabs hold them. Once every page has loaded, each
// tab is shown in turn, as the merchant clicks through them; after the last the window's title
// becomes "minimal web views ready", which the benchmark waits for.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace
{
const int ShowEachTabMs = 300;

struct Yardstick
{
    GtkWidget* window = nullptr;
    GtkWidget* notebook = nullptr;
    int pagesLoading = 0;
    int nextTab = 0;
};

gboolean ShowNextTab(gpointer data)
{
    auto* yardstick = static_cast<Yardstick*>(data);
    const int tabs = gtk_notebook_get_n_pages(GTK_NOTEBOOK(yardstick->notebook));
    if (yardstick->nextTab == tabs)
    {
        gtk_window_set_title(GTK_WINDOW(yardstick->window), "minimal web views ready");
        return G_SOURCE_REMOVE;
    }
    gtk_notebook_set_current_page(GTK_NOTEBOOK(yardstick->notebook), yardstick->nextTab++);
    return G_SOURCE_CONTINUE;
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
{
    auto* yardstick = static_cast<Yardstick*>(data);
    if (event != WEBKIT_LOAD_FINISHED || g_object_get_data(G_OBJECT(view), "loaded") != nullptr)
        return;
    g_object_set_data(G_OBJECT(view), "loaded", view);
    if (--yardstick->pagesLoading == 0)
        g_timeout_add(ShowEachTabMs, ShowNextTab, yardstick);
}
}

int main(int argc, char** argv)
{
    gtk_init(&argc, &argv);
    Yardstick yardstick;
    yardstick.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(yardstick.window), "minimal web views");
    gtk_window_set_default_size(GTK_WINDOW(yardstick.window), 1000, 650);
    g_signal_connect(yardstick.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    yardstick.notebook = gtk_notebook_new();
    gtk_container_add(GTK_CONTAINER(yardstick.window), yardstick.notebook);

    GtkWidget* anchor = g_object_ref_sink(webkit_web_view_new());
    for (int i = 1; i < argc; ++i)
    {
        GtkWidget* view = webkit_web_view_new_with_related_view(WEBKIT_WEB_VIEW(anchor));
        g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), &yardstick);
        gtk_notebook_append_page(GTK_NOTEBOOK(yardstick.notebook), view, nullptr);
        webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[i]);
        ++yardstick.pagesLoading;
    }
    gtk_widget_show_all(yardstick.window);
    if (yardstick.pagesLoading == 0)
        g_timeout_add(ShowEachTabMs, ShowNextTab, &yardstick);
    gtk_main();
    g_object_unref(anchor);
    return 0;
}
