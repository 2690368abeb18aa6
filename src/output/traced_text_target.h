#pragma once

#include <optional>
#include <string>

#include "output/text_target.h"

namespace nq {

// Writes every change the engines make to the text, and every read, to the log before
// it passes it on: what a user sees typed, step by step, when a character comes out
// lost or doubled (NUMQUILL_TRACE=text).
class TracedTextTarget : public TextTarget {
  public:
    explicit TracedTextTarget(TextTarget& inner) : inner(inner) {}

    void Settle() override { inner.Settle(); }
    bool ForegroundChanged() override;
    void PressKey(int vk) override;
    void SendBackspaces(int count) override;
    void TypeChar(char32_t c) override;
    void ShiftTypeChar(char32_t c) override;
    void TypeMark(char32_t c) override;
    void SelectBack(int chars) override;
    void CollapseSelection(int chars) override;
    std::optional<std::string> ReadBeforeCaret(bool oneChar, bool textBeforeCaret) override;
    std::optional<std::string> SelectWordBeforeCaret() override;
    void WordUnderWay(int chars) override;

  private:
    TextTarget& inner;
};

}  // namespace nq
