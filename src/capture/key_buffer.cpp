/*
 * Keeps waiting key codes in a wrapping array, read at the head and written at the tail; equal
 * indexes mean empty.
 */
#include "capture/key_buffer.h"

namespace nq {

void KeyBuffer::ClearKeys() {
    // Must come before queueCount is zeroed, or the discarded keys go uncounted.
    cleared += queueCount;
    queueHead = 1;
    queueTail = 1;
    queueCount = 0;
}

bool KeyBuffer::PutKey(int code, bool repeat) {
    // A code too wide for a 16-bit slot is refused too, not truncated.
    if (IsBufferFull() || code < INT16_MIN || code > INT16_MAX) {
        ++refused;
        return false;
    }
    ++accepted;
    keyQueue[queueTail] = static_cast<std::int16_t>(code);
    repeats[queueTail] = repeat;
    queueTail = (queueTail + 1) % kSlots;
    ++queueCount;
    return true;
}

int KeyBuffer::GetKey() {
    if (IsBufferEmpty()) {
        return -1;
    }
    const int code = keyQueue[queueHead];
    queueHead = (queueHead + 1) % kSlots;
    --queueCount;
    return code;
}

int KeyBuffer::DropRepeats(int code) {
    // Survivors slide towards the head in order; kept never passes i, so no unread slot is
    // overwritten. Repeats 5, 5 around an 8 leave just 8.
    int kept = queueHead;
    int dropped = 0;
    for (int i = queueHead; i != queueTail; i = (i + 1) % kSlots) {
        if (repeats[i] && keyQueue[i] == code) {
            ++dropped;
            continue;
        }
        keyQueue[kept] = keyQueue[i];
        repeats[kept] = repeats[i];
        kept = (kept + 1) % kSlots;
    }
    queueTail = kept;
    queueCount -= dropped;
    cleared += dropped;
    return dropped;
}

int KeyBuffer::PeekKey() const {
    return IsBufferEmpty() ? -1 : keyQueue[queueHead];
}

}  // namespace nq
