// The dark-mode decision and its cache, and loading views from interface files.
#include "controls/BundleHelper.hpp"
#include "controls/ThemeHelper.hpp"
#include "support/TempDir.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>

using namespace tav;

namespace {

// Checks two separate helpers: the choice and caching of the dark-mode answer, and the loading of
// views from interface files or registered builders. The table calls darkFrom directly with a
// portal value and a luminance, while the cache test goes through ThemeHelper over a source that
// counts its reads. The loading tests go from reading ids out of interface text, to picking an
// object by type, to loadViewFromNib, which joins both ways of getting a view. Objects handed back
// by the loaders carry a reference that the test must drop.
struct DarkCase {
    const char* name;
    std::optional<std::uint32_t> portal;
    double luminance;
    bool dark;
};

class DarkFrom : public testing::TestWithParam<DarkCase> {};

TEST_P(DarkFrom, PortalFirstThenColour) {
    EXPECT_EQ(darkFrom(GetParam().portal, GetParam().luminance), GetParam().dark);
}

// A portal value of 1 gives dark even over luminance 0.9, and 2 gives light even over 0.1. The
// values 0 and 7 and a missing value all leave the choice to the colour, where 0.2 counts as dark
// and 0.5 already as light.
INSTANTIATE_TEST_SUITE_P(ThemeHelper, DarkFrom,
                         testing::Values(DarkCase{"PortalDarkOverLightColour", 1u, 0.9, true},
                                         DarkCase{"PortalLightOverDarkColour", 2u, 0.1, false},
                                         DarkCase{"NoPreferenceDarkColour", 0u, 0.1, true},
                                         DarkCase{"NoPreferenceLightColour", 0u, 0.9, false},
                                         DarkCase{"NoPortalDarkColour", std::nullopt, 0.2, true},
                                         DarkCase{"NoPortalLightColour", std::nullopt, 0.5, false},
                                         DarkCase{"UnknownPortalValueFollowsColour", 7u, 0.1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts portal queries but not luminance reads, so the count stands for the number of refreshes.
class CountingThemeSource final : public ThemeSource {
  public:
    std::optional<std::uint32_t> scheme;
    double luminance = 0.9;
    int reads = 0;
    std::optional<std::uint32_t> portalColorScheme() override {
        ++reads;
        return scheme;
    }
    double backgroundLuminance() override { return luminance; }
};

TEST(ThemeHelper, FirstReadRefreshesOnceAndLaterChangesWaitForRefresh) {
    CountingThemeSource source;
    ThemeHelper helper(source);
    // This first question triggers the one read: no scheme and luminance 0.9 give a light theme.
    // The foreground colour below comes from the same cached answer, so the count stays at 1.
    EXPECT_FALSE(helper.isDarkTheme());
    EXPECT_EQ(helper.foregroundColor(), Rgba::black());
    EXPECT_EQ(source.reads, 1);
    // A changed source is not noticed by itself; the old answer holds until refreshDarkTheme reads
    // again.
    source.scheme = 1;
    EXPECT_FALSE(helper.isDarkTheme());
    EXPECT_EQ(source.reads, 1);
    helper.refreshDarkTheme();
    EXPECT_TRUE(helper.isDarkTheme());
    EXPECT_EQ(helper.foregroundColor(), Rgba::white());
    EXPECT_EQ(source.reads, 2);
}

TEST(BundleHelper, TopLevelIdsInFileOrderWithoutNestedObjects) {
    // The label sits inside the window's child and is skipped, and the adjustment has no id to
    // list. Zeta before Alpha shows that the result is not sorted.
    const auto ids = topLevelObjectIds(R"(<interface>
  <object class="GtkWindow" id="Zeta"><child><object class="GtkLabel" id="nested"/></child></object>
  <object class="GtkBox" id="Alpha"/>
  <object class="GtkAdjustment"/>
  <object class="GtkBox" id="Mid"/>
</interface>)");
    ASSERT_TRUE(ids);
    EXPECT_EQ(*ids, (std::vector<std::string>{"Zeta", "Alpha", "Mid"}));
    // The object element is never closed, so the parse fails and the answer is empty rather than a
    // partial list.
    EXPECT_FALSE(topLevelObjectIds("<interface><object id='x'></interface>"));
}

// The action comes first, so a search for a menu has to pass over it, and the two menus tell a
// first match from a last one.
TopLevelObjects appThenMenu() {
    return TopLevelObjects(
        {G_OBJECT(g_simple_action_new("app", nullptr)), G_OBJECT(g_menu_new()), G_OBJECT(g_menu_new())});
}

TEST(BundleHelper, FirstTopLevelObjectOfTheWantedType) {
    BundleHelper bundle("/nonexistent");
    void* seenOwner = nullptr;
    int owner = 0;
    // The builder notes the owner pointer it receives, which must be the one given to
    // loadViewFromNib.
    bundle.registerViewBuilder("PopupConfirmView", [&](void* o) {
        seenOwner = o;
        return appThenMenu();
    });
    GObject* menu = loadViewFromNib("PopupConfirmView", &owner, bundle, G_TYPE_MENU);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(G_IS_MENU(menu));
    EXPECT_EQ(seenOwner, &owner);
    auto objects = appThenMenu();
    // The result has a reference of its own, released below while the collection still holds the
    // object.
    GObject* first = firstObjectOfType(objects, G_TYPE_MENU);
    EXPECT_EQ(first, objects.objects()[1]) << "the second object, not the third";
    g_object_unref(first);
    g_object_unref(menu);

    EXPECT_FALSE(loadViewFromNib("PopupConfirmView", nullptr, bundle, G_TYPE_FILE_INFO)) << "no object matches";
    EXPECT_FALSE(loadViewFromNib("UserAgentView", nullptr, bundle, G_TYPE_MENU)) << "no builder, no file";
    // A name with a path part matches nothing, although a builder is registered under the bare
    // name.
    EXPECT_FALSE(loadViewFromNib("../PopupConfirmView", nullptr, bundle, G_TYPE_MENU));
}

TEST(BundleHelper, UiFileGivesItsFirstTopLevelObjectOfTheType) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.file("ui"));
    // The view name becomes ui/<name>.ui under the bundle's directory. The size group is passed
    // over for its type, and the upper values 2 and 3 show which adjustment was taken.
    test::writeFile(dir.file("ui/ConfigMenuView5.ui"), R"(<interface>
  <object class="GtkSizeGroup" id="group"/>
  <object class="GtkAdjustment" id="second"><property name="upper">2</property></object>
  <object class="GtkAdjustment" id="third"><property name="upper">3</property></object>
</interface>)");
    // Well-formed XML with an unknown class: the load must end in null, not in a half-built view.
    test::writeFile(dir.file("ui/Broken.ui"), "<interface><object class=\"NoSuchClass\" id=\"x\"/></interface>");
    BundleHelper bundle(dir.path());
    GObject* adjustment = loadViewFromNib("ConfigMenuView5", nullptr, bundle, GTK_TYPE_ADJUSTMENT);
    ASSERT_TRUE(adjustment);
    EXPECT_EQ(gtk_adjustment_get_upper(GTK_ADJUSTMENT(adjustment)), 2);
    g_object_unref(adjustment);
    EXPECT_FALSE(loadViewFromNib("Broken", nullptr, bundle, GTK_TYPE_ADJUSTMENT));
}

} // namespace
