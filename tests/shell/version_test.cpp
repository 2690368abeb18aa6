/*
 * Checks the version arithmetic behind the update question, from text to the words shown to the
 * user. ParseVersion turns dotted text into numbers or nothing, CompareVersions orders two such
 * lists, and EvaluateUpdate weighs a server's reply against the running version. The resulting
 * verdict carries an outcome and the published version, from which its title and text are made.
 * Nothing here touches the network: the reply and whether it was fetched are plain arguments.
 */
#include <gtest/gtest.h>

#include "shell/update_verdict.h"
#include "shell/version.h"

namespace nq::test {
namespace {

TEST(Version, IsMajorMinorZeroRevision) {
    EXPECT_EQ(GetVer(), "1.0.0.1");
}

TEST(Version, ParsesOnlyDottedNumbers) {
    using Parts = std::vector<unsigned long>;
    EXPECT_EQ(ParseVersion("1.0.0.1"), Parts({1, 0, 0, 1}));
    EXPECT_EQ(ParseVersion("1.10"), Parts({1, 10}));
    EXPECT_EQ(ParseVersion("7"), Parts({7}));
    // One to four numbers are accepted, so five are refused, as is a number of ten digits. Signs,
    // blanks and a trailing line break are refused too; the line break that a server may send has
    // to be dealt with before parsing.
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
        // Both texts must parse, since the results are dereferenced unchecked.
        EXPECT_EQ(CompareVersions(*ParseVersion(c.a), *ParseVersion(c.b)), c.expected)
            << c.a << " vs " << c.b;
    }
}

TEST(UpdateVerdict, ComparesTheServersVersionWithTheRunningOne) {
    using Outcome = UpdateVerdict::Outcome;
    struct Case {
        bool fetched;
        const char* body;
        Outcome outcome;
        const char* published;
    };
    for (const Case& c : {
             Case{true, "1.0.0.1", Outcome::Latest, "1.0.0.1"},
             Case{true, "1.0.0.2", Outcome::Newer, "1.0.0.2"},
             Case{true, "1.0.0.2\r\n", Outcome::Newer, "1.0.0.2"},  // a line break is no news
             Case{true, "1.0.0.1\n", Outcome::Latest, "1.0.0.1"},
             Case{true, "0.9.0.9", Outcome::Latest, "0.9.0.9"},
             Case{true, "", Outcome::Failed, ""},
             Case{true, "<html>Not Found</html>", Outcome::Failed, ""},
             Case{false, "1.0.0.2", Outcome::Failed, ""},
         }) {
        const UpdateVerdict verdict = EvaluateUpdate(c.fetched, c.body, "1.0.0.1");
        EXPECT_EQ(verdict.outcome, c.outcome) << '"' << c.body << '"';
        EXPECT_EQ(verdict.published, c.published) << '"' << c.body << '"';
    }
    // Numbers, not text: 1.10 is the newer.
    EXPECT_EQ(EvaluateUpdate(true, "1.10.0.1", "1.9.0.1").outcome, Outcome::Newer);
}

TEST(UpdateVerdict, TellsTheUserWhatWasFound) {
    // A verdict that nobody has filled already reads as a failure, so it cannot be taken for good
    // news.
    UpdateVerdict failed;
    EXPECT_EQ(failed.Title(), "Numquill Update");
    EXPECT_EQ(failed.Text("1.0.0.1"), "Could not connect Numquill server, try again later...");
    const UpdateVerdict latest = EvaluateUpdate(true, "1.0.0.1", "1.0.0.1");
    EXPECT_EQ(latest.Title(), "Numquill");
    EXPECT_EQ(latest.Text("1.0.0.1"), "You have the latest version");
    // Only this text names both versions: the published one comes from the verdict, the running
    // one from the argument of Text.
    const UpdateVerdict newer = EvaluateUpdate(true, "1.0.0.2", "1.0.0.1");
    EXPECT_EQ(newer.Title(), "Numquill Update Available");
    EXPECT_EQ(newer.Text("1.0.0.1"),
              "There is a new version (1.0.0.2), your version is 1.0.0.1\n"
              "Do you want to go to Numquill website to see the changes?");
}

}  // namespace
}  // namespace nq::test
