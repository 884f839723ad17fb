// GUI tests start GTK on the X server that run-under-x made for this one test case.
#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    gdk_set_allowed_backends("x11");
    if (!GTEST_FLAG_GET(list_tests) && !gtk_init_check(&argc, &argv)) {
        fprintf(stderr, "gui tests need an X display (run them through ctest)\n");
        return 1;
    }
    // The C++ wrappers need their type table once; tests mix them with plain GTK.
    Gtk::Main::init_gtkmm_internals();
    return RUN_ALL_TESTS();
}
