/*
 * Edits a plain string through two offsets, caret and anchor; equal offsets mean that nothing is
 * selected. Insert replaces the selected range, and Backspace and Delete reuse it with an empty
 * string when there is a selection. The arrow, Home and End methods work out a target offset and
 * hand it to MoveTo, which decides whether the anchor follows the caret or stays to stretch the
 * selection.
 */
#include "platform/sim/sim_text_field.h"

#include <cctype>

namespace nq::sim {

namespace {

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '\'';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

}  // namespace

void SimTextField::Set(const std::string& newText, std::size_t caretAt) {
    text = newText;
    // Clamping turns the default npos into the end of the text.
    caret = anchor = std::min(caretAt, text.size());
}

void SimTextField::Select(std::size_t newAnchor, std::size_t newCaret) {
    anchor = std::min(newAnchor, text.size());
    caret = std::min(newCaret, text.size());
}

std::string SimTextField::Show() const {
    std::string out;
    // Runs one step past the last character so that a caret or bracket at the end is printed too.
    // "hello" with anchor 5 and caret 3 gives "hel[|lo]".
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (HasSelection() && i == SelStart()) {
            out += '[';
        }
        if (HasSelection() && i == SelEnd() && caret != SelEnd()) {
            out += ']';
        }
        if (i == caret) {
            out += '|';
        }
        if (HasSelection() && i == SelEnd() && caret == SelEnd()) {
            out += ']';
        }
        if (i < text.size()) {
            out += text[i];
        }
    }
    return out;
}

void SimTextField::Insert(const std::string& s) {
    const std::size_t start = SelStart();
    text.replace(start, SelEnd() - start, s);
    caret = anchor = start + s.size();
}

void SimTextField::Backspace() {
    if (HasSelection()) {
        Insert("");
    } else if (caret > 0) {
        text.erase(caret - 1, 1);
        anchor = --caret;
    }
}

void SimTextField::Delete() {
    if (HasSelection()) {
        Insert("");
    } else if (caret < text.size()) {
        text.erase(caret, 1);
    }
}

void SimTextField::MoveTo(std::size_t pos, bool shift) {
    caret = pos;
    if (!shift || !canSelect) {
        anchor = caret;
    }
}

// Skips blanks, then one run of word characters or one run of punctuation. In "foo, bar" it goes
// from 8 to 5, then 3, then 0.
std::size_t SimTextField::WordLeft(std::size_t pos) const {
    while (pos > 0 && IsBlank(text[pos - 1])) {
        --pos;
    }
    if (pos > 0 && IsWordChar(text[pos - 1])) {
        while (pos > 0 && IsWordChar(text[pos - 1])) {
            --pos;
        }
    } else {
        while (pos > 0 && !IsWordChar(text[pos - 1]) && !IsBlank(text[pos - 1])) {
            --pos;
        }
    }
    return pos;
}

// Punctuation does not stop it, unlike WordLeft: in "foo, bar" it goes from 0 to 4, then 8.
std::size_t SimTextField::WordRight(std::size_t pos) const {
    while (pos < text.size() && IsBlank(text[pos])) {
        ++pos;
    }
    while (pos < text.size() && !IsBlank(text[pos])) {
        ++pos;
    }
    return pos;
}

void SimTextField::Left(bool shift, bool ctrl) {
    if (!shift && HasSelection()) {
        MoveTo(SelStart(), false);  // an arrow collapses a selection to its edge
        return;
    }
    if (ctrl) {
        MoveTo(WordLeft(caret), shift);
    } else {
        MoveTo(caret > 0 ? caret - 1 : 0, shift);
    }
}

void SimTextField::Right(bool shift, bool ctrl) {
    if (!shift && HasSelection()) {
        MoveTo(SelEnd(), false);
        return;
    }
    if (ctrl) {
        MoveTo(WordRight(caret), shift);
    } else {
        MoveTo(std::min(caret + 1, text.size()), shift);
    }
}

void SimTextField::Home(bool shift) {
    // The search starts before the caret, so a caret standing on a line's closing newline stays on
    // that line. In "ab\ncd" caret 4 finds the newline at 2 and moves to 3.
    const auto lineStart = text.rfind('\n', caret == 0 ? 0 : caret - 1);
    MoveTo(lineStart == std::string::npos || caret == 0 ? 0 : lineStart + 1, shift);
}

void SimTextField::End(bool shift) {
    const auto lineEnd = text.find('\n', caret);
    MoveTo(lineEnd == std::string::npos ? text.size() : lineEnd, shift);
}

}  // namespace nq::sim
