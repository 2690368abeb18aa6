#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nq {

// How every front end lays out the candidate strip below the keypad (its words come
// from the core's CandidateStrip): each word cut short with "…" when it is wider than
// the line, the one in the text marked, and the band only where the screen has room.
// Front ends measure and draw; the layout is decided here.
struct StripWord {
    std::string text;
    bool marked = false;

    bool operator==(const StripWord&) const = default;
};

class StripLayout {
  public:
    static constexpr const char* kEllipsis = "\xE2\x80\xA6";  // …

    // `measure` gives the width of a text in the strip's font, `maxWidth` the widest a
    // word may be.
    static std::vector<StripWord> Words(const std::vector<std::string>& words, int marked,
                                        int maxWidth,
                                        const std::function<int(const std::string&)>& measure);

    // The strip's band (its height, or 0) below a keypad window of `keypadHeight`: only
    // where the screen has room for both above the gap kept at the bottom.
    static int BandHeight(int screenHeight, int keypadHeight, int stripHeight, int bottomGap) {
        return screenHeight >= keypadHeight + stripHeight + bottomGap ? stripHeight : 0;
    }
};

}  // namespace nq
