/*
 * Two SingleInstance objects on one temporary folder play two copies of the program in a single
 * process: the later one is refused while the first lives, yet can ask it to show itself.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "frontends/qt/single_instance.h"
#include "ui_fixtures.h"

namespace nq::test {
namespace {

TEST(SingleInstanceTest, ALaterCopyIsRefusedAndAsksTheFirstToShowItself) {
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    ASSERT_TRUE(first.Acquire());
    int shows = 0;
    QObject::connect(&first, &SingleInstance::showRequested, [&] { ++shows; });

    SingleInstance second(folder.path());
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(second.AskFirstToShow());
    // WaitUntil runs the event loop, so a request arriving through it still reaches first.
    EXPECT_TRUE(WaitUntil([&] { return shows == 1; }));
}

TEST(SingleInstanceTest, TheNextCopyRunsOnceTheFirstHasEnded) {
    QTemporaryDir folder;
    {
        SingleInstance first(folder.path());
        ASSERT_TRUE(first.Acquire());
    }
    // The inner scope has destroyed first by now.
    SingleInstance next(folder.path());
    EXPECT_TRUE(next.Acquire());
}

TEST(SingleInstanceTest, AskingWhenNoCopyRunsGivesUp) {
    QTemporaryDir folder;
    SingleInstance lone(folder.path());
    EXPECT_FALSE(lone.AskFirstToShow(300));
}

}  // namespace
}  // namespace nq::test
