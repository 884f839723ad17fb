/* The engine on its own, as a reference for the program's pads: one window at X,Y of WIDTH x HEIGHT holding
 * a web view with the engine's default settings and context, showing URL. Runs until killed or closed.
 *   bench_bare_page URL X Y WIDTH HEIGHT
 */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc != 6) {
        fprintf(stderr, "usage: bench_bare_page URL X Y WIDTH HEIGHT\n");
        return 2;
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "bare engine");
    gtk_window_move(GTK_WINDOW(window), atoi(argv[2]), atoi(argv[3]));
    gtk_window_set_default_size(GTK_WINDOW(window), atoi(argv[4]), atoi(argv[5]));
    GtkWidget* view = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window), view);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
