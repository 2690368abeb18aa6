#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace nq::sim {

// A text field with a caret and a selection that edits the way common editors do.
// The selection runs between the anchor and the caret.
class SimTextField {
  public:
    const std::string& Text() const { return text; }
    std::size_t Caret() const { return caret; }
    std::string Selected() const { return text.substr(SelStart(), SelEnd() - SelStart()); }
    bool HasSelection() const { return anchor != caret; }
    std::size_t SelStart() const { return std::min(anchor, caret); }
    std::size_t SelEnd() const { return std::max(anchor, caret); }

    // Puts text in and the caret at `caretAt` (npos: at the end), nothing selected.
    void Set(const std::string& newText, std::size_t caretAt = std::string::npos);
    // Selects from anchor to caret.
    void Select(std::size_t newAnchor, std::size_t newCaret);

    // The field with the caret as "|" and the selection in brackets: "hel[lo|]".
    std::string Show() const;

    void Insert(const std::string& s);
    void Backspace();
    void Delete();
    void Left(bool shift, bool ctrl);
    void Right(bool shift, bool ctrl);
    void Home(bool shift);
    void End(bool shift);
    void SelectAll() { Select(0, text.size()); }

    // When false, Shift+arrows move the caret without selecting.
    bool canSelect = true;

  private:
    void MoveTo(std::size_t pos, bool shift);
    std::size_t WordLeft(std::size_t pos) const;
    std::size_t WordRight(std::size_t pos) const;

    std::string text;
    std::size_t caret = 0;
    std::size_t anchor = 0;
};

}  // namespace nq::sim
