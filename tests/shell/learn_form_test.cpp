/*
 * Pins which buttons of the learning form can be used, given its text, its file and whether a run
 * is on.
 */
#include <gtest/gtest.h>

#include "shell/learn_form.h"

namespace nq::test {
namespace {

TEST(LearnForm, LearnNeedsTextOrAFileAndARunLocksEveryButton) {
    struct Case {
        bool text;
        bool file;
        bool running;
        LearnButtons buttons;
    };
    // Text or a file alone turns the first flag on; the other two need neither. A run turns all
    // three off, whatever was given.
    for (const Case& c : {Case{false, false, false, {false, true, true}},
                          Case{true, false, false, {true, true, true}},
                          Case{false, true, false, {true, true, true}},
                          Case{true, true, true, {false, false, false}},
                          Case{false, false, true, {false, false, false}}}) {
        EXPECT_EQ(LearnFormButtons(c.text, c.file, c.running), c.buttons)
            << c.text << c.file << c.running;
    }
}

}  // namespace
}  // namespace nq::test
