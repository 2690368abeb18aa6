#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ime/ime_client.h"
#include "platform/virtual_keys.h"

namespace nq {

// A text field as an application keeps it, behind an input-method client: commits
// go in at the caret, forwarded Backspaces delete before it, the preedit shows at
// the caret without being part of the text. `givesSurrounding` false stands for the
// applications that tell the engine nothing of their text (terminals, some browsers).
class FieldClient : public ImeClient {
  public:
    std::string text;
    std::size_t caret = 0;  // in bytes; the tests' texts are ASCII
    std::string preedit;
    int marked = 0;
    bool givesSurrounding = true;
    // Reports the text before the caret without the blanks it ends in, as a word
    // processor was seen to do after a committed word and its blank.
    bool dropsTrailingBlanks = false;
    std::vector<std::string> candidates;
    int mode = -1;
    std::string info;
    int commits = 0;

    // What the user sees: the text with the preedit at the caret.
    std::string Shown() const { return text.substr(0, caret) + preedit + text.substr(caret); }
    void Place(const std::string& t) {
        text = t;
        caret = t.size();
    }

    void ShowPreedit(const std::string& t, int m) override {
        preedit = t;
        marked = m;
    }
    void Commit(const std::string& t) override {
        text.insert(caret, t);
        caret += t.size();
        ++commits;
    }
    void ForwardKey(int vk) override {
        if (vk == vk::Back && caret > 0) {
            text.erase(--caret, 1);
        } else if (vk == vk::Return) {
            Commit("\n");
        }
    }
    std::optional<Surrounding> SurroundingText() override {
        if (!givesSurrounding) {
            return std::nullopt;
        }
        std::string head = text.substr(0, caret);
        if (dropsTrailingBlanks) {
            while (!head.empty() && head.back() == ' ') {
                head.pop_back();
            }
        }
        return Surrounding{head + text.substr(caret), static_cast<int>(head.size())};
    }
    void ShowCandidates(const std::vector<std::string>& words, int) override { candidates = words; }
    void ShowMode(int m) override { mode = m; }
    void ShowInfo(const std::string& t) override { info = t; }
};

}  // namespace nq
