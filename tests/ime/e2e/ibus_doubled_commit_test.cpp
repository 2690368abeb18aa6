/*
 * Checks when a word that landed in the text twice, from the application at its reset and then
 * from the daemon, is taken back. Reset stores the text and the word shown; Check compares the
 * application's next account of its text with them and gives the number of characters to take
 * back, 0 for none. One test runs a table of single checks, the other follows a watch through
 * several calls.
 */
#include "frontends/ibus/doubled_commit_watch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace nq {
namespace {

struct Case {
    const char* name;
    std::optional<Surrounding> atReset;  // the application's text when it reset
    const char* preedit;
    Surrounding next;  // its next account of the text
    int takenBack;
};

// A copy counts only if cutting the word before the caret out of the new text gives back the text
// at the reset: "shelloay hello" with the caret at 6 becomes "say hello" again.
TEST(DoubledCommitWatch, TakesBackOnlyASecondCopyOfTheWordBeforeTheCaret) {
    const Case cases[] = {
        {"the daemon's copy after the application's own, at the end",
         Surrounding{"say hello", 9},
         "hello",
         {"say hellohello", 14},
         5},
        {"the copy where the click put the caret",
         Surrounding{"say hello", 9},
         "hello",
         {"shelloay hello", 6},
         5},
        {"characters, not bytes", Surrounding{"café", 4}, "café", {"cafécafé", 8}, 4},
        {"no second copy: the text stayed",
         Surrounding{"say hello", 9},
         "hello",
         {"say hello", 3},
         0},
        {"the application did not commit the word itself",
         Surrounding{"say ", 4},
         "hello",
         {"say hello", 9},
         0},
        {"nothing known of the text", std::nullopt, "hello", {"hellohello", 10}, 0},
        {"no word was shown", Surrounding{"say hello", 9}, "", {"say hellohello", 14}, 0},
        {"another change than the word",
         Surrounding{"say hello", 9},
         "hello",
         {"sax hellohello", 14},
         0},
        {"the word is not just before the caret",
         Surrounding{"say hello", 9},
         "hello",
         {"say hellohello", 12},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DoubledCommitWatch watch;
        watch.Reset(c.atReset, c.preedit);
        EXPECT_EQ(watch.Check(c.next), c.takenBack);
        // Where nothing was known at the reset, the empty string is compared instead, so there the
        // watch must be off after any text.
        EXPECT_FALSE(watch.Watching() && c.next.text != (c.atReset ? c.atReset->text : ""))
            << "any change of the text ends the watch";
    }
}

TEST(DoubledCommitWatch, ACaretMoveAloneKeepsWatchingAndAKeyEndsIt) {
    DoubledCommitWatch watch;
    watch.Reset(Surrounding{"ab hello", 8}, "hello");
    EXPECT_EQ(watch.Check({"ab hello", 2}), 0);
    EXPECT_EQ(watch.Check({"abhello hello", 7}), 5) << "the copy came after the caret moved";
    watch.Reset(Surrounding{"ab hello", 8}, "hello");
    watch.Stop();
    // Without the Stop this account would give 5, as the text is the old one with a second "hello"
    // before the caret.
    EXPECT_EQ(watch.Check({"ab hellohello", 13}), 0);
}

}  // namespace
}  // namespace nq
