#include "dictionary/candidate_strip.h"

#include <algorithm>
#include <exception>

namespace nq {

CandidateStrip::CandidateStrip(MainHandler& prediction, const TypeModeQuery& modes,
                               Desktop& desktop, KeypadView& view)
    : prediction(prediction), modes(modes), desktop(desktop), view(view) {}

CandidateStrip::Contents CandidateStrip::Arrange(const MainHandler::Candidates& around) {
    Contents contents;
    if (around.shown.empty()) {
        return contents;
    }
    std::vector<std::string> walk = around.earlier;
    walk.push_back(around.shown);
    const std::size_t marked = walk.size() - 1;
    for (const std::string& word : around.next) {
        // Each word once: a word already on the strip is the walk come round again, or
        // the typed letters a delete left in the text.
        if (std::find(walk.begin(), walk.end(), word) == walk.end()) {
            walk.push_back(word);
        }
    }
    // Later words count most (they are what pad * brings); when the walk ends before
    // the strip is full, earlier words fill it.
    std::size_t first = marked > kEarlier ? marked - kEarlier : 0;
    if (walk.size() - first < kWords) {
        first = walk.size() > kWords ? walk.size() - kWords : 0;
    }
    const std::size_t end = std::min(walk.size(), first + kWords);
    contents.words.assign(walk.begin() + static_cast<std::ptrdiff_t>(first),
                          walk.begin() + static_cast<std::ptrdiff_t>(end));
    contents.marked = static_cast<int>(marked - first);
    return contents;
}

void CandidateStrip::Refresh() {
    const int mode = modes.GetTypeMode();
    if (mode != kSingleTap && mode != kSingleTapPlus) {
        Show({});
        return;
    }
    Contents contents;
    try {
        contents = Arrange(prediction.CandidatesAround(kWords - 1));
    } catch (const std::exception&) {
        // The dictionary failed while looking ahead: the typing is not affected, and the
        // strip shows nothing rather than words pad * might not bring.
    }
    if (!contents.words.empty()) {
        window = desktop.ForegroundWindow();
    }
    Show(std::move(contents));
}

void CandidateStrip::Clear() {
    Show({});
}

void CandidateStrip::CheckWindow() {
    if (!shown.words.empty() && desktop.ForegroundWindow() != window) {
        Clear();
    }
}

void CandidateStrip::Show(Contents contents) {
    if (contents == shown) {
        return;
    }
    shown = std::move(contents);
    view.ShowCandidates(shown.words, shown.marked);
}

}  // namespace nq
