// Fades of a real window on the GTK frame clock. Xvfb has no compositor here, but the opacity reads back.
#include "controls/WindowAnimations.hpp"
#include "controls/WindowFades.hpp"
#include "support/MainLoop.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

using namespace tav;
using namespace tav::test;

namespace {

// Returns a mapped window after another 0.2 s of main loop, so a fade starts on a settled window
// rather than during the first frames. GTK keeps a toplevel alive until it is destroyed, so the
// caller must end with gtk_widget_destroy.
GtkWindow* shownWindow() {
    auto* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_decorated(window, FALSE);
    gtk_window_set_default_size(window, 200, 150);
    gtk_widget_show_all(GTK_WIDGET(window));
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return void and cannot be used
    // in a function with a result. If mapping times out, the failure is recorded and the window is
    // still handed back.
    EXPECT_TRUE(runUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(window)); }));
    runFor(0.2);
    return window;
}

// Monotonic microseconds as seconds, so a change of the wall clock cannot distort a measured
// duration.
double seconds() { return double(g_get_monotonic_time()) / 1e6; }

// Frames the window's clock drew: a fade seen in fewer than three frames (a starved machine) has no
// between-step for a test to see, however it is built.
struct FrameCount {
    // The widget must be realized, since it has no frame clock before that. The signal handler
    // holds the address of frames, so the object must not be copied or moved while connected.
    // Members initialise in declaration order, which is why clock stands before handler.
    explicit FrameCount(GtkWidget* widget)
        : clock(gtk_widget_get_frame_clock(widget)),
          handler(g_signal_connect(clock, "update", G_CALLBACK(+[](GdkFrameClock*, int* n) { ++*n; }), &frames)) {}
    ~FrameCount() { g_signal_handler_disconnect(clock, handler); }
    GdkFrameClock* clock;
    int frames = 0;
    gulong handler;
};

} // namespace

TEST(WindowFadesGui, FadeOutHidesAndRestoresThenFadeInShowsAndTakesFocus) {
    GtkWindow* window = shownWindow();
    GtkWidget* widget = GTK_WIDGET(window);
    int completions = 0;
    bool sawBetween = false;
    const double start = seconds();
    FrameCount outFrames(widget);
    fadeOut(window, [&] { ++completions; });
    ASSERT_TRUE(runUntil(
        [&] {
            const double alpha = gtk_widget_get_opacity(widget);
            // The flag is sticky: one poll that catches the opacity strictly between 0.05 and 0.95
            // is enough, and a jump straight from 1 to 0 leaves it false.
            sawBetween = sawBetween || (alpha > 0.05 && alpha < 0.95);
            return completions > 0;
        },
        5));
    // Only a lower bound, since a busy machine can stretch the fade.
    EXPECT_GE(seconds() - start, 0.24);
    EXPECT_TRUE(sawBetween || outFrames.frames < 3) << outFrames.frames << " frames";
    EXPECT_FALSE(gtk_widget_get_visible(widget));
    // Opacity is back at 1 once the window is hidden, so showing it later without a fade does not
    // bring up an invisible window.
    EXPECT_EQ(gtk_widget_get_opacity(widget), 1.0);
    // Keeps the loop turning after the end, to catch a second completion from a leftover tick.
    runFor(0.3);
    EXPECT_EQ(completions, 1);

    // Without this reset the fade-out's result would satisfy the check on the fade-in.
    sawBetween = false;
    FrameCount inFrames(widget);
    fadeIn(window);
    EXPECT_TRUE(gtk_widget_get_visible(widget));
    // Read before the loop runs again: fadeIn itself must show the window nearly transparent, or
    // it would flash at full opacity.
    EXPECT_LT(gtk_widget_get_opacity(widget), 0.05);
    EXPECT_TRUE(runUntil(
        [&] {
            const double alpha = gtk_widget_get_opacity(widget);
            sawBetween = sawBetween || (alpha > 0.05 && alpha < 0.95);
            return alpha == 1.0;
        },
        5));
    EXPECT_TRUE(sawBetween || inFrames.frames < 3) << inFrames.frames << " frames";
    // Focus is granted by the window manager and arrives as an event, so it gets a wait of its
    // own.
    EXPECT_TRUE(runUntil([&] { return gtk_window_is_active(window); }, 5));
    gtk_widget_destroy(widget);
}

TEST(WindowFadesGui, ShowingAPanelMidFadeOutKeepsItOnScreen) {
    GtkWindow* window = shownWindow();
    int completions = 0;
    fadeOut(window, [&] { ++completions; });
    // Lands inside the fade, which the first test requires to last at least 0.24 s.
    runFor(0.1);
    // A hide while fading lands the fade at once; a fresh fade-in must not be put away by the old one.
    fadeIn(window);
    // Long enough for the abandoned fade-out to have reached its end, where it would hide the
    // window if it were still running.
    runFor(0.6);
    EXPECT_TRUE(gtk_widget_get_mapped(GTK_WIDGET(window)));
    EXPECT_EQ(gtk_widget_get_opacity(GTK_WIDGET(window)), 1.0);
    EXPECT_EQ(completions, 0);
    gtk_widget_destroy(GTK_WIDGET(window));
}

TEST(WindowFadesGui, PresentingOrSettingTheAlphaMidFadeOutStopsTheCloseStep) {
    GtkWindow* window = shownWindow();
    int completions = 0;
    fadeOut(window, [&] { ++completions; });
    runFor(0.1);
    present(window, PresentationFunction::orderFront);
    setWindowAlpha(window, 1.0);
    runFor(0.5);
    EXPECT_TRUE(gtk_widget_get_mapped(GTK_WIDGET(window)));
    EXPECT_EQ(gtk_widget_get_opacity(GTK_WIDGET(window)), 1.0);

    fadeOut(window, [&] { ++completions; });
    runFor(0.1);
    // This time the alpha alone has to stop the fade. A value of 0.5 shows that the fade neither
    // finishes nor snaps back to 1.
    setWindowAlpha(window, 0.5);
    runFor(0.5);
    EXPECT_TRUE(gtk_widget_get_mapped(GTK_WIDGET(window)));
    // The neighbouring 8-bit steps, 127/255 = 0.498 and 128/255 = 0.502, both lie within the
    // tolerance.
    EXPECT_NEAR(gtk_widget_get_opacity(GTK_WIDGET(window)), 0.5, 0.01); // GTK keeps alpha in 8 bits
    EXPECT_EQ(completions, 0);
    gtk_widget_destroy(GTK_WIDGET(window));
}

TEST(WindowFadesGui, WindowDestroyedMidFadeGetsNoCompletion) {
    GtkWindow* window = shownWindow();
    int completions = 0;
    fadeOut(window, [&] { ++completions; });
    runFor(0.1);
    gtk_widget_destroy(GTK_WIDGET(window));
    // The completion captures a local by reference, so the loop runs on while that local still
    // exists and a late call would be counted.
    runFor(0.5);
    EXPECT_EQ(completions, 0);
}

TEST(WindowFadesGui, HidingMidFadeOutCompletesOnce) {
    GtkWindow* window = shownWindow();
    int completions = 0;
    fadeOut(window, [&] { ++completions; });
    runFor(0.05);
    // A plain GTK hide, not a call into the fade code: the running fade has to notice it, complete
    // and restore the opacity. Compare the earlier tests, where showing the window again drops the
    // completion.
    gtk_widget_hide(GTK_WIDGET(window));
    EXPECT_TRUE(runUntil([&] { return completions > 0; }, 2));
    EXPECT_EQ(gtk_widget_get_opacity(GTK_WIDGET(window)), 1.0);
    runFor(0.4);
    EXPECT_EQ(completions, 1);
    gtk_widget_destroy(GTK_WIDGET(window));
}
