// The open panel's file patterns and the domain id of a chosen file, as pure functions over tables.
#include "ui/LocalFileChooser.hpp"

#include <gtest/gtest.h>

using namespace tav;

TEST(LocalFileChooser, PatternsIgnoreCase) {
    EXPECT_EQ(LocalFileChooser::caseInsensitiveGlob("jpg"), "*.[jJ][pP][gG]");
    EXPECT_EQ(LocalFileChooser::caseInsensitiveGlob("MP4"), "*.[mM][pP]4");
    EXPECT_EQ(LocalFileChooser::caseInsensitiveGlob("a*[b]"), "*.[aA][*][[][bB][]]");
}

TEST(LocalFileChooser, DomainIDIsTheDecodedFileName) {
    EXPECT_EQ(LocalFileChooser::domainIDForFile("file:///home/u/My%20Notes.pdf"), "__LOCAL__My Notes.pdf");
    EXPECT_EQ(LocalFileChooser::domainIDForFile("file:///tmp/a.png"), "__LOCAL__a.png");
}
