#pragma once

#include <array>
#include <cstdint>

namespace nq {

// The key queue between the hook and the pump: a fixed ring, first in first out.
// One slot always stays free, so at most 499 keys wait at a time.
class KeyBuffer {
  public:
    static constexpr int kSlots = 500;

    KeyBuffer() { ClearKeys(); }

    void ClearKeys();
    bool IsBufferEmpty() const { return queueHead == queueTail; }
    bool IsBufferFull() const { return (queueTail + 1) % kSlots == queueHead; }
    // False, and nothing stored, when the queue is full. `repeat` marks a press that
    // the keyboard's auto-repeat made.
    bool PutKey(int code, bool repeat = false);
    // Takes away the waiting auto-repeats of this code (its key was let go); other
    // keys, and the presses the user made, all stay. Returns how many went.
    int DropRepeats(int code);
    // The oldest key, removed; -1 when empty.
    int GetKey();
    // The oldest key, left in place; -1 when empty.
    int PeekKey() const;
    int KeyCount() const { return queueCount; }
    // Running counts of keys put in, refused by a full queue, and emptied away unread.
    // Refusing and emptying are by design; with the keys taken out these account for
    // every key, which tells designed drops from keys lost by mistake.
    std::int64_t Accepted() const { return accepted; }
    std::int64_t Refused() const { return refused; }
    std::int64_t Cleared() const { return cleared; }

    int Head() const { return queueHead; }
    int Tail() const { return queueTail; }

  private:
    std::array<std::int16_t, kSlots> keyQueue{};
    std::array<bool, kSlots> repeats{};
    int queueHead = 1;
    int queueTail = 1;
    int queueCount = 0;
    std::int64_t accepted = 0;
    std::int64_t refused = 0;
    std::int64_t cleared = 0;
};

}  // namespace nq
