// The notice a pad shows while its page waits to be loaded again, in a real window under Xvfb that comes and goes
// as a pad does: only while the pad is out of sight does it say that showing the pad brings the page back sooner.
#include "web/loading/PageStoppedNotice.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

using namespace tav;

namespace {

// The notice's lines, one after another.
std::string shownText(GtkWidget* notice) {
    std::string text;
    GList* children = gtk_container_get_children(GTK_CONTAINER(notice));
    for (GList* child = children; child; child = child->next)
        if (GTK_IS_LABEL(child->data)) text += std::string(gtk_label_get_text(GTK_LABEL(child->data))) + "\n";
    g_list_free(children);
    return text;
}

bool saysSooner(const PageStoppedNotice& notice) {
    return shownText(notice.widget()).find("or when this pad is shown") != std::string::npos;
}

TEST(PageStoppedNotice, SaysShowingThePadBringsThePageBackOnlyWhileThePadIsOutOfSight) {
    GtkWidget* pad = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(pad), 600, 400);
    PageStoppedNotice notice;
    gtk_container_add(GTK_CONTAINER(pad), notice.widget());
    gtk_widget_show(pad);

    notice.show("https://chat.example/", "The page stopped.", 5);
    EXPECT_FALSE(saysSooner(notice)) << "the pad is on screen: " << shownText(notice.widget());
    EXPECT_NE(shownText(notice.widget()).find("5 seconds"), std::string::npos) << shownText(notice.widget());

    gtk_widget_hide(pad);
    EXPECT_TRUE(saysSooner(notice)) << "the pad went out of sight: " << shownText(notice.widget());

    notice.hide();
    notice.show("https://chat.example/", "The page stopped.", 10);
    EXPECT_TRUE(saysSooner(notice)) << "stopped while out of sight: " << shownText(notice.widget());
    EXPECT_NE(shownText(notice.widget()).find("10 seconds"), std::string::npos) << shownText(notice.widget());

    gtk_widget_show(pad);
    EXPECT_FALSE(saysSooner(notice)) << "the pad came back: " << shownText(notice.widget());
    gtk_widget_destroy(pad);
}

} // namespace
