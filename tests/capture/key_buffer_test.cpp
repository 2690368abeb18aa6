/*
 * Checks a queue of key codes when empty, when full at 499 keys, and when its positions wrap
 * modulo 500.
 */
#include "capture/key_buffer.h"

#include <gtest/gtest.h>

namespace nq {
namespace {

TEST(KeyBuffer, EmptyQueueGivesNoKey) {
    KeyBuffer q;
    EXPECT_TRUE(q.IsBufferEmpty());
    EXPECT_EQ(q.GetKey(), -1);
    EXPECT_EQ(q.PeekKey(), -1);
    EXPECT_EQ(q.KeyCount(), 0);
}

TEST(KeyBuffer, HoldsAtMost499KeysInOrder) {
    KeyBuffer q;
    for (int i = 0; i < 499; ++i) {
        // Codes cycle through 96 to 111, so a lost or swapped key shows on reading; the last, at i
        // = 498, is 98.
        ASSERT_TRUE(q.PutKey(96 + i % 16)) << i;
    }
    EXPECT_TRUE(q.IsBufferFull());
    EXPECT_FALSE(q.PutKey(13));
    EXPECT_EQ(q.KeyCount(), 499);
    for (int i = 0; i < 499; ++i) {
        ASSERT_EQ(q.PeekKey(), 96 + i % 16);
        ASSERT_EQ(q.GetKey(), 96 + i % 16);
    }
    EXPECT_TRUE(q.IsBufferEmpty());
}

TEST(KeyBuffer, WrapsAroundToSlotZero) {
    KeyBuffer q;
    for (int i = 0; i < 499; ++i) {
        // Taking each key at once keeps the queue from filling, so only its positions move.
        q.PutKey(100);
        q.GetKey();
    }
    EXPECT_EQ(q.Tail(), 0);  // started at slot 1, advanced 499 times modulo 500
    q.PutKey(97);
    q.PutKey(98);
    EXPECT_EQ(q.Tail(), 2);
    EXPECT_EQ(q.GetKey(), 97);
    EXPECT_EQ(q.GetKey(), 98);
    q.ClearKeys();
    EXPECT_EQ(q.Head(), 1);
    EXPECT_EQ(q.KeyCount(), 0);
}

}  // namespace
}  // namespace nq
