/*
 * Notes text operations as trace lines and forwards them, arguments unchanged, to the wrapped
 * target. Operations that change the text are noted before the inner call, so their line precedes
 * anything that call does. Reads and the foreground check are noted afterwards, because the line
 * depends on their result, which then goes back to the caller as it came.
 */
#include "output/traced_text_target.h"

#include "platform/log_sink.h"

namespace nq {

namespace {

void Note(const std::string& line) {
    TraceLine(Trace::Text, line);
}

std::string Char(char32_t c) {
    if (c >= 0x20 && c < 0x7F) {
        return std::string("'") + static_cast<char>(c) + "'";
    }
    return "U+" + std::to_string(static_cast<unsigned long>(c));
}

std::string Read(const std::optional<std::string>& text) {
    // An empty optional prints as a bare unknown, so it cannot be confused with a read that found
    // nothing, which prints as two quotes, or with that very word read from the text, which comes
    // quoted.
    return text ? "\"" + *text + "\"" : std::string("unknown");
}

}  // namespace

bool TracedTextTarget::ForegroundChanged() {
    const bool changed = inner.ForegroundChanged();
    if (changed) {
        Note("another window or field in front");
    }
    return changed;
}

void TracedTextTarget::PressKey(int vk) {
    Note("key " + std::to_string(vk));
    inner.PressKey(vk);
}

void TracedTextTarget::SendBackspaces(int count) {
    // A count of zero leaves no line in the log, yet the call is still passed on.
    if (count > 0) {
        Note("backspace x" + std::to_string(count));
    }
    inner.SendBackspaces(count);
}

void TracedTextTarget::TypeChar(char32_t c) {
    Note("type " + Char(c));
    inner.TypeChar(c);
}

void TracedTextTarget::ShiftTypeChar(char32_t c) {
    Note("type Shift+" + Char(c));
    inner.ShiftTypeChar(c);
}

void TracedTextTarget::TypeMark(char32_t c) {
    Note("type mark " + Char(c));
    inner.TypeMark(c);
}

void TracedTextTarget::SelectBack(int chars) {
    if (chars > 0) {
        Note("select back " + std::to_string(chars));
    }
    inner.SelectBack(chars);
}

void TracedTextTarget::CollapseSelection(int chars) {
    if (chars > 0) {
        Note("collapse selection of " + std::to_string(chars));
    }
    inner.CollapseSelection(chars);
}

std::optional<std::string> TracedTextTarget::ReadBeforeCaret(bool oneChar, bool textBeforeCaret) {
    auto read = inner.ReadBeforeCaret(oneChar, textBeforeCaret);
    Note(std::string(oneChar ? "read character: " : "read word: ") + Read(read));
    return read;
}

std::optional<std::string> TracedTextTarget::SelectWordBeforeCaret() {
    auto read = inner.SelectWordBeforeCaret();
    Note("select word: " + Read(read));
    return read;
}

void TracedTextTarget::WordUnderWay(int chars) {
    Note("word under way: " + std::to_string(chars) + " characters");
    inner.WordUnderWay(chars);
}

}  // namespace nq
