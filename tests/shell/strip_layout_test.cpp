// The candidate strip's layout, as every front end draws it.
#include "shell/strip_layout.h"

#include <gtest/gtest.h>

namespace nq::test {
namespace {

// Each byte one unit wide, as a fixed-width font of one-byte letters would be.
int Bytes(const std::string& text) {
    return static_cast<int>(text.size());
}

TEST(StripLayout, MarksTheWordInTheTextAndCutsWordsTooWide) {
    const std::vector<StripWord> strip =
        StripLayout::Words({"good", "home", "gone", "incomprehensibilities"}, 1, 10, Bytes);
    ASSERT_EQ(strip.size(), 4u);
    EXPECT_EQ(strip[0], (StripWord{"good", false}));
    EXPECT_EQ(strip[1], (StripWord{"home", true}));
    EXPECT_EQ(strip[3].text, "incompr\xE2\x80\xA6") << "cut to the width, the ellipsis included";
    EXPECT_TRUE(StripLayout::Words({}, -1, 10, Bytes).empty());
}

TEST(StripLayout, NeverSplitsACharacter) {
    // "ééééé": two bytes a letter; room for three letters and the ellipsis's three bytes.
    const std::string word = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
    EXPECT_EQ(StripLayout::Words({word}, -1, 10, Bytes)[0].text, word) << "as wide as the room";
    EXPECT_EQ(StripLayout::Words({word}, -1, 9, Bytes)[0].text,
              "\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x80\xA6");
    EXPECT_EQ(StripLayout::Words({word}, -1, 2, Bytes)[0].text, "\xE2\x80\xA6")
        << "nothing of the word fits";
}

TEST(StripLayout, HasABandOnlyWhereTheScreenHasRoom) {
    EXPECT_EQ(StripLayout::BandHeight(600, 265, 30, 30), 30);
    EXPECT_EQ(StripLayout::BandHeight(325, 265, 30, 30), 30);
    EXPECT_EQ(StripLayout::BandHeight(324, 265, 30, 30), 0);
}

}  // namespace
}  // namespace nq::test
