// The icon store's decisions with the shipped images, a recording fetcher and stand-in image effects: the
// shipped status-bar images, the hide arrow for each place, icon keys and weights, listener order and addresses.
#include "recipes/IconStore.hpp"

#include "IconTestSupport.hpp"
#include "platform/Resources.hpp"

#include <gtest/gtest.h>

#include <map>

using namespace tav;
using tav::test::RecordingFetcher;
using tav::test::solidPicture;

namespace {

// favicon is the expected result, empty when the address gives none.
struct FaviconCase {
    const char* name;
    const char* address;
    const char* favicon;
};

class FaviconAddress : public testing::TestWithParam<FaviconCase> {};

TEST_P(FaviconAddress, Gives) { EXPECT_EQ(faviconURL(GetParam().address), GetParam().favicon); }

// The path is replaced as a whole, so "/a/b" becomes "/favicon.ico", while port, query and
// fragment are carried over. An address without a host, such as a file address, has no site to ask
// and gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaviconAddress,
    testing::Values(FaviconCase{"QueryKept", "https://site.example/app?x=1", "https://site.example/favicon.ico?x=1"},
                    FaviconCase{"PortAndFragmentKept", "http://h.example:8080/a/b#top",
                                "http://h.example:8080/favicon.ico#top"},
                    FaviconCase{"BareHost", "https://site.example", "https://site.example/favicon.ico"},
                    FaviconCase{"NoHost", "file:///tmp/a.pdf", ""}, FaviconCase{"NotAnAddress", "not a url", ""},
                    FaviconCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Effects that make recognisable new pictures and remember how they were asked.
struct StandInEffects {
    // Installs itself as the process-wide image effects. The functions capture this, so the object
    // has to outlive their use and must not be moved or copied while installed.
    StandInEffects() {
        ImageEffects::install({
            .rounded =
                [this](const IconPicture& p) {
                    // A copy has the same pixels but is a new object, so tests can tell by
                    // comparing pointers whether an effect was applied.
                    rounded++;
                    return wrapPicture(gdk_pixbuf_copy(p->gobj()));
                },
            .inverted =
                [this](const IconPicture& p) {
                    inverted++;
                    return wrapPicture(gdk_pixbuf_copy(p->gobj()));
                },
            .rotated =
                [this](const IconPicture& p, double degrees) {
                    angles.push_back(degrees);
                    return wrapPicture(gdk_pixbuf_copy(p->gobj()));
                },
        });
    }
    // Takes the functions out again before the object they point to is gone.
    ~StandInEffects() { ImageEffects::install({}); }
    int rounded = 0;
    int inverted = 0;
    std::vector<double> angles;
};

// Builds a store on the shipped images with its surroundings replaced by plain fields. A test
// changes a field and then asks the store.
class IconStoreTest : public testing::Test {
  protected:
    // The functions read the fixture's fields when called, not when the store is built, so
    // changing position, trigger or dark in a test takes effect at the next question.
    IconStore::Sources sources() {
        IconStore::Sources s;
        s.mainPosition = [this] { return position; };
        s.triggerPlace = [this] { return trigger; };
        s.isDarkTheme = [this] { return dark; };
        // WS_1 is the one workspace with a main pad; other IDs get nothing, which is how tests
        // keep the store from starting a download.
        s.mainPad = [this](const std::string& id) -> std::optional<IconStore::Sources::MainPad> {
            if (id != "WS_1") return std::nullopt;
            return IconStore::Sources::MainPad{"site.example", reportedIcon};
        };
        s.recipeIcon = [this](const std::string&) { return recipe; };
        return s;
    }

    // Members are built in this order and destroyed in reverse, so the effects are installed
    // before the store exists and removed after it.
    StandInEffects effects;
    RecordingFetcher fetcher;
    PadPosition position{2};
    PadTriggerPlace trigger = PadTriggerPlace::Edge;
    bool dark = false;
    std::string reportedIcon;
    // The values are the icon address, its weight and the start address, from which the favicon is
    // derived when the recipe asks for one.
    IconStore::Sources::RecipeIcon recipe{"https://site.example/icon.png", 2, "https://site.example/app?x=1"};
    // Comes last because its construction uses sources() and the fetcher, which must already be
    // there.
    IconStore store{resources::path("images"), sources(), &fetcher};
};

// The number has to be changed along with the shipped status images.
TEST_F(IconStoreTest, ShipsEveryStatusImage) { EXPECT_EQ(store.statusBarIconsMap().size(), 18u); }

TEST_F(IconStoreTest, EveryStatusImageLooksDifferent) {
    std::map<std::string, std::string> seen; // pixels -> name
    for (const auto& [name, picture] : store.statusBarIconsMap()) {
        const std::string pixels(reinterpret_cast<const char*>(picture->get_pixels()),
                                 picture->get_rowstride() * picture->get_height());
        // emplace keeps the first entry when the pixels are already known and returns it, so the
        // message can name both images.
        const auto [at, fresh] = seen.emplace(pixels, name);
        EXPECT_TRUE(fresh) << name << " looks like " << at->second;
    }
}

// The initial position 2 uses the right arrow and position 1 the left one, neither of them rotated
// at an edge. At a corner the arrow is turned, and the positions 6, 2, 5 and 9 give 45, -45, 135
// and -135 degrees in that order.
TEST_F(IconStoreTest, HideArrowTurnsTowardsThePad) {
    const IconPicture right = store.hideArrowIcon();
    position = PadPosition(1);
    EXPECT_NE(store.hideArrowIcon(), right) << "left edge uses the left arrow";
    EXPECT_TRUE(effects.angles.empty());
    trigger = PadTriggerPlace::Corner;
    for (std::int64_t raw : {6, 2, 5, 9}) {
        position = PadPosition(raw);
        store.hideArrowIcon();
    }
    // Checked before the dark theme is switched on, because the last call still has a corner
    // position and may ask for another rotation.
    EXPECT_EQ(effects.angles, (std::vector<double>{45, -45, 135, -135}));
    dark = true;
    store.hideArrowIcon();
    EXPECT_EQ(effects.inverted, 1);
}

// Secondary entries live in the same cache as primary ones, under the workspace ID followed by
// "$". The index page is special for the primary role alone: its secondary icon is an empty entry
// with rounding switched on.
TEST_F(IconStoreTest, IndexPagePrimaryIsTheAddIconItsSecondaryAnOrdinaryEntry) {
    EXPECT_EQ(store.workspaceIcon("_____indexPage", IconRole::Primary), store.addIcon());
    auto secondary = store.workspaceIcon("_____indexPage", IconRole::Secondary);
    EXPECT_NE(secondary, store.addIcon());
    EXPECT_FALSE(secondary->image);
    EXPECT_TRUE(secondary->applyPostFX);
    EXPECT_EQ(store.workspaceIconCache.count("_____indexPage$"), 1u);
}

// Without a main pad there is no download, even though the recipe source offers an icon address
// for any ID. The entry starts with weight 0, so a later picture of weight 0 or more can replace
// the generic one.
TEST_F(IconStoreTest, NewPrimaryEntryHoldsTheGenericIcon) {
    auto entry = store.workspaceIcon("WS_without_pad", IconRole::Primary);
    EXPECT_EQ(entry->image, store.genericIcon());
    EXPECT_EQ(entry->prefValue, 0);
    EXPECT_FALSE(entry->applyPostFX);
    EXPECT_TRUE(fetcher.addresses.empty());
    // The same shared entry has to come back, since listeners are attached to it and a fresh one
    // would leave them behind.
    EXPECT_EQ(store.workspaceIcon("WS_without_pad", IconRole::Primary), entry) << "cached";
}

// reported is what the page gave as its icon, recipeIcon and weight come from the recipe, and
// fetched is the address the store should pick.
struct PrimaryAddressCase {
    const char* name;
    const char* reported;
    const char* recipeIcon;
    std::int64_t weight;
    const char* fetched;
};

class PrimaryIconAddress : public IconStoreTest, public testing::WithParamInterface<PrimaryAddressCase> {};

// The download starts when the entry is first asked for, so the reported icon and the recipe must
// be set before that call.
TEST_P(PrimaryIconAddress, Fetches) {
    reportedIcon = GetParam().reported;
    recipe.icon = GetParam().recipeIcon;
    recipe.iconWeight = GetParam().weight;
    store.workspaceIcon("WS_1", IconRole::Primary);
    ASSERT_EQ(fetcher.addresses.size(), 1u);
    EXPECT_EQ(fetcher.addresses[0], GetParam().fetched);
}

// The first two cases differ in weight alone: at 0 the page's own icon is fetched, from 1 on the
// recipe's. With nothing reported, the recipe's address is used even at weight 0. The word
// "favicon" is not an address but asks for the start address's favicon, whose query is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrimaryIconAddress,
    testing::Values(PrimaryAddressCase{"ReportedWinsBelowWeightOne", "https://site.example/page.png",
                                       "https://site.example/icon.png", 0, "https://site.example/page.png"},
                    PrimaryAddressCase{"RecipeWinsFromWeightOne", "https://site.example/page.png",
                                       "https://site.example/icon.png", 1, "https://site.example/icon.png"},
                    PrimaryAddressCase{"RecipeWithoutReport", "", "https://site.example/icon.png", 0,
                                       "https://site.example/icon.png"},
                    PrimaryAddressCase{"FaviconFromStartAddress", "", "favicon", 2,
                                       "https://site.example/favicon.ico?x=1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The address is cut at commas, empty pieces are dropped and the second remaining piece is
// decoded. Both "base64,X" and "base64,,X" therefore lead to X. Success is seen by the entry no
// longer holding the generic picture.
TEST_F(IconStoreTest, DataAddressesDecodeTheSecondNonEmptyPiece) {
    const std::string png = tav::test::pngBytes(4, 4);
    // g_base64_encode returns a buffer that the caller must free, so it is copied into a string
    // first.
    gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(png.data()), png.size());
    const std::string base64 = encoded;
    g_free(encoded);

    store.loadIcon("WS_a", "data:image/png;base64," + base64, IconRole::Primary, 1);
    EXPECT_NE(store.workspaceIcon("WS_a", IconRole::Primary)->image, store.genericIcon());

    store.loadIcon("WS_b", "data:image/png;base64,," + base64, IconRole::Primary, 1); // empty pieces dropped
    EXPECT_NE(store.workspaceIcon("WS_b", IconRole::Primary)->image, store.genericIcon());

    // Without a comma the whole address is decoded; its "dataimage" letters spoil the picture.
    store.loadIcon("WS_c", "data:image" + base64, IconRole::Primary, 1);

    store.loadIcon("WS_c", "data:image/png;base64,!!!notbase64", IconRole::Primary, 1);
    store.loadIcon("WS_c", "data:image/png;base64,aGVsbG8gd29ybGQ=", IconRole::Primary, 1);
    // None of the three loads into WS_c yields a picture. Weight 1 was offered each time, so the
    // unchanged weight of 0 shows that a failed decode leaves the entry alone and does not block a
    // later icon.
    auto unchanged = store.workspaceIcon("WS_c", IconRole::Primary);
    EXPECT_EQ(unchanged->image, store.genericIcon());
    EXPECT_EQ(unchanged->prefValue, 0);
}

// The entries are moved, not made anew: the same objects are found under the new keys, and with
// them their pictures, weights and listeners. The old keys must go, or the old ID would still find
// them.
TEST_F(IconStoreTest, RenameMovesBothEntries) {
    auto primary = store.workspaceIcon("OLD", IconRole::Primary);
    auto secondary = store.workspaceIcon("OLD", IconRole::Secondary);
    store.renameWorkspaceIcons("OLD", "NEW");
    EXPECT_EQ(store.workspaceIconCache.count("OLD"), 0u);
    EXPECT_EQ(store.workspaceIconCache.count("OLD$"), 0u);
    EXPECT_EQ(store.workspaceIconCache.at("NEW"), primary);
    EXPECT_EQ(store.workspaceIconCache.at("NEW$"), secondary);
}

// The theme is looked at on refresh, so changing dark alone is not enough. The light picture is
// fetched first for comparison, and the count of 1 also shows that no inversion was done for the
// light theme.
TEST_F(IconStoreTest, DarkAddIconIsInverted) {
    const IconPicture light = store.addIcon()->image;
    dark = true;
    store.refreshAddIcon();
    EXPECT_EQ(effects.inverted, 1);
    EXPECT_NE(store.addIcon()->image, light);
}

// Observing reports the pictures already held at once and later changes as they come. The watch
// taken from the token ties the listener to the life of the view, so destroying the token is
// enough to silence it.
TEST_F(IconStoreTest, ObservingViewsSeeChangesOnlyWhileTheyExist) {
    auto view = std::make_unique<LifeToken>();
    std::vector<std::pair<IconRole, IconPicture>> shown;
    observeWorkspaceIcons(store, "WS_9", view->watch(),
                          [&](IconRole role, const IconPicture& p) { shown.emplace_back(role, p); });
    ASSERT_EQ(shown.size(), 1u) << "only the primary entry holds a picture yet";
    EXPECT_EQ(shown[0].second, store.genericIcon());

    const IconPicture team = solidPicture(9, 9);
    // The secondary entry has no picture yet, so weight 0 suffices. What arrives is the picture as
    // offered, not the rounded copy the entry keeps.
    store.workspaceIcon("WS_9", IconRole::Secondary)->setImage(team, 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], std::make_pair(IconRole::Secondary, team));

    view.reset();
    // The weight of 1 is enough to replace the generic picture, so silence here is due to the
    // missing view and not to a rejected change.
    store.workspaceIcon("WS_9", IconRole::Primary)->setImage(solidPicture(7, 7), 1);
    EXPECT_EQ(shown.size(), 2u);
}

class WorkspaceIconImageTest : public testing::Test {
  protected:
    StandInEffects effects;
    RecordingFetcher fetcher;
};

// A new picture is taken if its weight is at least the present one. Weight 2 replaces 0, then 1 is
// ignored, and a different picture of weight 2 replaces the first. Listeners are called in the
// order they were added, two calls for each accepted change, which makes 4 in the end.
TEST_F(WorkspaceIconImageTest, WeightDecidesReplacement) {
    auto entry = std::make_shared<WorkspaceIconImage>(solidPicture(2, 2), false, &fetcher);
    std::vector<std::string> calls;
    entry->callbacks.push_back([&](const IconPicture&) { calls.push_back("first"); });
    entry->callbacks.push_back([&](const IconPicture&) { calls.push_back("second"); });

    const IconPicture heavy = solidPicture(3, 3);
    entry->setImage(heavy, 2);
    EXPECT_EQ(entry->image, heavy);
    EXPECT_EQ(entry->prefValue, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    entry->setImage(solidPicture(4, 4), 1);
    EXPECT_EQ(entry->image, heavy) << "a lighter picture is ignored";
    entry->setImage(heavy, 2);
    EXPECT_EQ(calls.size(), 2u) << "the same picture again calls nobody";

    const IconPicture equal = solidPicture(5, 5);
    entry->setImage(equal, 2);
    EXPECT_EQ(entry->image, equal);
    EXPECT_EQ(calls.size(), 4u);
    EXPECT_EQ(effects.rounded, 0) << "primary icons are not rounded";
}

// The true flag marks a secondary entry, which stores a rounded copy. Listeners receive the
// original, so a listener that rounds for itself would not round twice.
TEST_F(WorkspaceIconImageTest, SecondaryListenersGetTheUnroundedPicture) {
    auto entry = std::make_shared<WorkspaceIconImage>(IconPicture(), true, &fetcher);
    IconPicture heard;
    entry->callbacks.push_back([&](const IconPicture& p) { heard = p; });
    const IconPicture offered = solidPicture(8, 8);
    entry->setImage(offered, 0);
    EXPECT_EQ(heard, offered);
    EXPECT_NE(entry->image, offered);
    EXPECT_EQ(effects.rounded, 1);
}

// The entry remembers the address it is loading or holds. The second call finds it there and is
// ignored, and the failure below empties it, so the third call downloads again.
TEST_F(WorkspaceIconImageTest, OneDownloadPerAddressAndRetryAfterFailure) {
    auto entry = std::make_shared<WorkspaceIconImage>(IconPicture(), true, &fetcher);
    entry->fetch("https://site.example/a.png", 1);
    entry->fetch("https://site.example/a.png", 1);
    EXPECT_EQ(fetcher.addresses.size(), 1u);

    // The number is the position of the request in fetcher.addresses; an empty picture stands for
    // a failed download.
    fetcher.finish(0, IconPicture());
    EXPECT_EQ(entry->url, "");
    EXPECT_FALSE(entry->image);
    entry->fetch("https://site.example/a.png", 1);
    ASSERT_EQ(fetcher.addresses.size(), 2u);

    fetcher.finish(1, solidPicture(6, 6));
    EXPECT_TRUE(entry->image);
    EXPECT_EQ(entry->prefValue, 1);
    entry->fetch("https://site.example/a.png", 1);
    EXPECT_EQ(fetcher.addresses.size(), 2u) << "a held picture from the same address is enough";

    // Weight 3 is above the held weight of 1, so a refusal here is caused by the address and not
    // by the weight.
    for (const char* address : {"ftp://site.example/a.png", "smb://host/share/a.png", "file:///etc/a.png", ""}) {
        entry->fetch(address, 3);
    }
    EXPECT_EQ(fetcher.addresses.size(), 2u);
}

// The workspace was closed while its icon downloaded: its sidebar button is not told of the late picture, and
// the picture is not rounded for it.
TEST_F(WorkspaceIconImageTest, ADownloadEndingAfterTheEntryIsGoneIsDropped) {
    auto entry = std::make_shared<WorkspaceIconImage>(IconPicture(), true, &fetcher);
    int told = 0;
    entry->callbacks.push_back([&](const IconPicture&) { ++told; });
    entry->fetch("https://site.example/a.png", 1);
    ASSERT_EQ(fetcher.addresses.size(), 1u);
    // Drops the test's only reference. The pending download must not keep the entry alive, or the
    // listener would still be told when it finishes.
    entry.reset();
    fetcher.finish(0, solidPicture(6, 6));
    EXPECT_EQ(told, 0);
    EXPECT_EQ(effects.rounded, 0);
}

TEST(IconEffects, SecondaryPicturesAreRoundedByTheDrawingLayer) {
    auto entry = std::make_shared<WorkspaceIconImage>(IconPicture(), true, nullptr);
    const IconPicture square = solidPicture(42, 42, 0x3366ccff);
    entry->setImage(square, 0);
    ASSERT_TRUE(entry->image);
    ASSERT_NE(entry->image, square);
    EXPECT_EQ(entry->image->get_width(), 42);
    const guint8* corner = entry->image->get_pixels();
    // The middle of a 42-pixel square is row 21, column 21. Rows are stepped by the row stride,
    // which may include padding, and pixels by four bytes, with alpha as the fourth.
    const guint8* centre = corner + 21 * entry->image->get_rowstride() + 21 * 4;
    EXPECT_EQ(corner[3], 0) << "the corner is cut away";
    // The source colour is fully opaque, so the centre must keep alpha 255 while the corner falls
    // to 0.
    EXPECT_EQ(centre[3], 255);
}

} // namespace
