// Files dragged onto the index page: which first file is supported (a table of dragged address lists), and
// the drop bounds inside the pad window.
#include "web/index/IndexPageDrop.hpp"

#include <gtest/gtest.h>

using namespace tav;

namespace {

// Judges a drag over the index page: whether the first dragged address is a supported local file,
// whether the pointer is on the page, and which pad ID a file gets. All three are plain calls
// without shared state. An unsupported file still yields its decoded path; the path is empty when
// the list is empty or starts with a web address.
struct FileCase {
    const char* name;
    std::vector<std::string> uris;
    bool supported;
    const char* path;
};
class DroppedFileTest : public testing::TestWithParam<FileCase> {};

TEST_P(DroppedFileTest, FirstFileWithAnExactlyWrittenExtension) {
    const DroppedFile file = IndexPageDrop::droppedFileName(GetParam().uris);
    EXPECT_EQ(file.supported, GetParam().supported);
    EXPECT_EQ(file.path, GetParam().path);
}

// The extension is matched in lower case as written, so "CAT.PNG" fails. In ".png" the dot starts
// the name, which leaves no extension. A supported second file does not rescue an unsupported
// first one.
INSTANTIATE_TEST_SUITE_P(
    Drags, DroppedFileTest,
    testing::Values(FileCase{"picture", {"file:///home/ann/cat.png"}, true, "/home/ann/cat.png"},
                    FileCase{"escapedName", {"file:///home/ann/my%20cat.jpg"}, true, "/home/ann/my cat.jpg"},
                    FileCase{"onlyTheFirstCounts", {"file:///a/notes.doc", "file:///a/cat.png"}, false, "/a/notes.doc"},
                    FileCase{"upperCaseExtension", {"file:///a/CAT.PNG"}, false, "/a/CAT.PNG"},
                    FileCase{"noExtension", {"file:///a/README"}, false, "/a/README"},
                    FileCase{"hiddenFileIsNoExtension", {"file:///a/.png"}, false, "/a/.png"},
                    FileCase{"webAddressIsNoFile", {"https://example.com/cat.png"}, false, ""},
                    FileCase{"nothingDragged", {}, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the last path component enters the ID, with its space kept, so files of the same name in
// different folders share one.
TEST(IndexPageDrop, PadOfTheFileIsNamedAfterIt) {
    EXPECT_EQ(IndexPageDrop::domainIDFor("/home/ann/my cat.jpg"), "__LOCAL__my cat.jpg");
}

struct BoundsCase {
    const char* name;
    double x, y;
    bool onPage;
};
class DropBoundsTest : public testing::TestWithParam<BoundsCase> {};

// A 460-wide window: a 60-wide side strip, then a 400 × 300 page.
TEST_P(DropBoundsTest, StrictlyInsideThePageByMoreThanOnePoint) {
    // The page starts at 460 - 400 = 60. x = 61 is exactly one point inside and fails, 62 passes;
    // on the right 460 - 1 = 459 fails. Vertically 1 and 300 - 1 = 299 fail, and 2 passes.
    EXPECT_EQ(IndexPageDrop::isOnPage(GetParam().x, GetParam().y, 460, 400, 300), GetParam().onPage);
}

// x = 440 exceeds the page's width of 400 but lies 380 inside it, so this row fails if the 60 of
// the side strip is not subtracted.
INSTANTIATE_TEST_SUITE_P(
    Points, DropBoundsTest,
    testing::Values(BoundsCase{"middle", 250, 150, true}, BoundsCase{"overTheSideStrip", 30, 150, false},
                    BoundsCase{"onThePagesLeftEdge", 61, 150, false}, BoundsCase{"justInsideLeft", 62, 150, true},
                    BoundsCase{"rightPartOfThePage", 440, 150, true}, BoundsCase{"onTheRightEdge", 459, 150, false},
                    BoundsCase{"top", 250, 1, false}, BoundsCase{"justInsideTop", 250, 2, true},
                    BoundsCase{"bottom", 250, 299, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
