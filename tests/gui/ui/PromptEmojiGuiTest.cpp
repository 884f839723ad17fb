// The location and camera prompts as drawn under Xvfb: the emoji that ends their text comes from a font that
// has it, not as the box with the code point's digits that stands in for a character no font holds, and it
// leaves ink where it stands.
#include "platform/Resources.hpp"
#include "platform/ScreenSpace.hpp"
#include "recipes/IconStore.hpp"
#include "support/Drawing.hpp"
#include "support/DrawnLook.hpp"
#include "support/MainLoop.hpp"
#include "ui/panels/PopupConfirmWindow.hpp"
#include "unit/recipes/IconTestSupport.hpp"
#include "web/permissions/PagePermissions.hpp"

#include <gtest/gtest.h>

#include <pango/pango.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace tav;
using namespace tav::test;

namespace {

struct EmojiCase {
    const char* name;
    const char* message;
};

void PrintTo(const EmojiCase& c, std::ostream* out) { *out << c.name; }

// The characters of the label that the font machinery found no glyph for and draws as a box of digits.
std::vector<gunichar> boxedCharacters(Gtk::Label& label) {
    std::vector<gunichar> boxed;
    PangoLayoutIter* iter = pango_layout_get_iter(gtk_label_get_layout(label.gobj()));
    do {
        const PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (!run) continue;
        for (int i = 0; i < run->glyphs->num_glyphs; ++i)
            if (run->glyphs->glyphs[i].glyph & PANGO_GLYPH_UNKNOWN_FLAG)
                boxed.push_back(run->glyphs->glyphs[i].glyph & ~PANGO_GLYPH_UNKNOWN_FLAG);
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return boxed;
}

class PromptEmoji : public testing::TestWithParam<EmojiCase> {};

TEST_P(PromptEmoji, IsDrawnFromAFontThatHasIt) {
    NoIconFetcher fetcher;
    IconStore icons(resources::path("images"), IconStore::Sources{}, &fetcher);
    PopupConfirmWindow prompt(icons, [](const std::string&) { return std::string("Mail"); });
    prompt.configure("W", "https://mail.example", GetParam().message);
    prompt.presentCentredOn(ScreenSpace::shared().fromGdk(Rect{200, 100, 400, 500}));
    Gtk::Label& label = prompt.popupDescript;
    ASSERT_TRUE(runUntil([&] { return label.get_mapped() && label.get_allocated_width() > 1; }, 10));

    std::ostringstream boxed;
    for (const gunichar c : boxedCharacters(label))
        boxed << " U+" << std::hex << std::uppercase << c;
    EXPECT_EQ(boxed.str(), "") << "drawn as missing-glyph boxes";

    // The emoji, the text's last character, as it stands on the screen.
    const std::string text = label.get_text();
    const char* last = g_utf8_find_prev_char(text.c_str(), text.c_str() + text.size());
    ASSERT_NE(last, nullptr);
    PangoRectangle glyph{};
    pango_layout_index_to_pos(gtk_label_get_layout(label.gobj()), int(last - text.c_str()), &glyph);
    // Asked again each time: the window manager places the window after it maps.
    const auto emojiBox = [&] {
        int layoutX = 0, layoutY = 0, originX = 0, originY = 0;
        gtk_label_get_layout_offsets(label.gobj(), &layoutX, &layoutY);
        label.get_window()->get_origin(originX, originY);
        return PixelBox{originX + layoutX + PANGO_PIXELS(glyph.x), originY + layoutY + PANGO_PIXELS(glyph.y),
                        PANGO_PIXELS(glyph.width), PANGO_PIXELS(glyph.height)};
    };
    ASSERT_GT(emojiBox().width, 0);
    ASSERT_TRUE(waitForDrawing(GTK_WIDGET(label.gobj())));
    EXPECT_TRUE(runUntil([&] { return DrawnLook::grab(emojiBox()).ink(emojiBox()) >= 20; }, 10))
        << "the emoji leaves no ink; see "
        << DrawnLook::grab(emojiBox()).save(std::string("prompt-emoji-") + GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Prompts, PromptEmoji,
                         testing::Values(EmojiCase{"Location", PagePermissions::locationMessage},
                                         EmojiCase{"Camera", PagePermissions::mediaMessage}),
                         [](const testing::TestParamInfo<EmojiCase>& info) { return std::string(info.param.name); });

} // namespace
