#include <gtest/gtest.h>

#include "ui/about_box.h"
#include "ui/dialogs_fixtures.h"
#include "ui/feedback.h"
#include "ui/version.h"

namespace nq::test {
namespace {

TEST(Version, IsMajorMinorZeroRevision) {
    EXPECT_EQ(GetVer(), "1.0.0.1");
}

// One to four numbers are accepted; a fifth, an empty part, a sign, a space, a letter or a
// trailing newline makes the whole text invalid.
TEST(Version, ParsesOnlyDottedNumbers) {
    using Parts = std::vector<unsigned long>;
    EXPECT_EQ(ParseVersion("1.0.0.1"), Parts({1, 0, 0, 1}));
    EXPECT_EQ(ParseVersion("1.10"), Parts({1, 10}));
    EXPECT_EQ(ParseVersion("7"), Parts({7}));
    // The ten digits of 1234567890 would fit in 32 bits, yet the number is refused.
    for (const char* text : {"", ".", "1.", ".1", "1..0", "1.0.0.1\n", " 1.0", "1.0.0.1.5", "-1.0",
                             "+1", "1.a", "v1.0", "1.0 beta", "1234567890.0"}) {
        EXPECT_FALSE(ParseVersion(text).has_value()) << '"' << text << '"';
    }
}

TEST(Version, ComparesNumberByNumber) {
    struct Case {
        const char* a;
        const char* b;
        std::strong_ordering expected;
    };
    for (const Case& c : {Case{"1.10.0.1", "1.9.0.1", std::strong_ordering::greater},
                          Case{"1.0.0.2", "1.0.0.1", std::strong_ordering::greater},
                          Case{"2.0.0.0", "1.99.0.99", std::strong_ordering::greater},
                          Case{"1.0.0.1", "1.0.0.1", std::strong_ordering::equal},
                          Case{"1.0", "1.0.0.0", std::strong_ordering::equal},
                          Case{"1.0", "1.0.0.1", std::strong_ordering::less},
                          Case{"01.0.0.1", "1.0.0.1", std::strong_ordering::equal}}) {
        // The results are used unchecked, so every text in the table must be one the parser
        // accepts.
        EXPECT_EQ(CompareVersions(*ParseVersion(c.a), *ParseVersion(c.b)), c.expected)
            << c.a << " vs " << c.b;
    }
}

TEST(AboutBox, NamesTheVersionThenTheCredits) {
    RecordingBoxes boxes;
    ShowAbout(boxes);
    // Stops the test here if no box came, as the next lines index the first one.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Numquill");
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Numquill 1.0.0.1\n"))
        << boxes.shown[0].text.toStdString();
    // Only shows that something follows the version line; the credits' wording is left free.
    EXPECT_GT(boxes.shown[0].text.size(), QString("Numquill 1.0.0.1\n").size());
}

TEST(Feedback, OpensANewMailWithTheSubject) {
    RecordingBoxes boxes;
    RecordingOpener opener;
    SendFeedback(opener.Opener(), boxes, "bugs@numquill.example.org");
    ASSERT_EQ(opener.opened.size(), 1u);
    const QUrl& mail = opener.opened[0];
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_EQ(mail.path(), "bugs@numquill.example.org");
    // Decoded fully, so the space and the slash compare as plain text however the address encodes
    // them.
    EXPECT_EQ(mail.query(QUrl::FullyDecoded), "subject=Numquill bug/feedback");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(Feedback, WithoutAMailProgramABoxGivesTheAddress) {
    RecordingBoxes boxes;
    RecordingOpener opener;
    // The opener now reports that no handler took the address, which is what brings up the box.
    opener.succeed = false;
    SendFeedback(opener.Opener(), boxes, "bugs@numquill.example.org");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Numquill");
    EXPECT_EQ(boxes.shown[0].text,
              "Could not open a new email message window, please send your but/feedback to:\n"
              "bugs@numquill.example.org\nThank You");
}

}  // namespace
}  // namespace nq::test
