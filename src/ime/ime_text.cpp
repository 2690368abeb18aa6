#include "ime/ime_text.h"

#include <algorithm>

#include "keys/ascii_case.h"
#include "keys/utf8_steps.h"
#include "platform/virtual_keys.h"

namespace nq {

namespace {

std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

bool IsLead(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The byte where the character `chars` characters from the end begins.
std::size_t TailStart(const std::string& text, int chars) {
    std::size_t at = text.size();
    while (chars > 0 && at > 0) {
        --at;
        if (IsLead(text[at])) {
            --chars;
        }
    }
    return at;
}

// The text before the caret of a surrounding text.
std::string HeadChars(const std::string& text, int chars) {
    std::size_t at = 0;
    while (at < text.size() && chars > 0) {
        ++at;
        while (at < text.size() && !IsLead(text[at])) {
            ++at;
        }
        --chars;
    }
    return text.substr(0, at);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

}  // namespace

void ImeText::FocusIn(unsigned long long id) {
    if (id != field) {
        fieldChanged = true;
        field = id;
    }
    before.clear();
    beforeWhole = false;
}

void ImeText::EndInField(bool committedByClient) {
    if (!committedByClient && !preedit.empty()) {
        client.Commit(preedit);
    }
    preedit.clear();
    selected = 0;
    before.clear();
    beforeWhole = false;
    Flush();
}

void ImeText::UserActed() {
    before.clear();
    beforeWhole = false;
}

void ImeText::Flush() {
    if (preedit == shownPreedit && selected == shownMarked) {
        return;
    }
    shownPreedit = preedit;
    shownMarked = selected;
    client.ShowPreedit(preedit, selected);
}

void ImeText::Settle() {
    // The application's account of the text is taken when nothing else is known: once
    // it is, every change since has been the engine's own, and its own account holds.
    // (Some applications report the text before the caret short: without the blank
    // the engine has just committed, and a Backspace there would then take a letter.)
    if (beforeWhole) {
        return;
    }
    if (const auto around = client.SurroundingText()) {
        before = HeadChars(around->text, around->cursor);
        beforeWhole = true;
    }
}

bool ImeText::ForegroundChanged() {
    const bool changed = fieldChanged;
    fieldChanged = false;
    return changed;
}

void ImeText::Append(const std::string& utf8) {
    DropSelection();
    preedit += utf8;
}

void ImeText::DropSelection() {
    preedit.erase(TailStart(preedit, selected));
    selected = 0;
}

void ImeText::DeleteOne() {
    if (!preedit.empty()) {
        DropLastChar(preedit);
        return;
    }
    client.ForwardKey(vk::Back);
    DropLastChar(before);
}

void ImeText::PressKey(int key) {
    if (key == vk::Back) {
        if (selected > 0) {
            DropSelection();
        } else {
            DeleteOne();
        }
        return;
    }
    // Space and Enter end the word: the preedit goes into the text first, as shown.
    selected = 0;
    const std::string word = preedit;
    preedit.clear();
    Flush();
    if (key == vk::Space) {
        client.Commit(word + " ");
        before += word + " ";
        return;
    }
    if (!word.empty()) {
        client.Commit(word);
        before += word;
    }
    client.ForwardKey(key);
    if (key == vk::Return) {
        before += '\n';
    }
}

void ImeText::SendBackspaces(int count) {
    for (int i = 0; i < count; ++i) {
        PressKey(vk::Back);
    }
}

void ImeText::TypeChar(char32_t c) {
    // A letter's key, as the keyboard types it: Caps Lock makes it upper case.
    if (c < 0x80 && capsLock) {
        c = static_cast<unsigned char>(ToUpper(static_cast<char>(c)));
    }
    Append(Utf8(c));
}

void ImeText::ShiftTypeChar(char32_t c) {
    // Shift gives the other case of the letter the key types.
    if (c < 0x80) {
        const char k = static_cast<char>(c);
        c = static_cast<unsigned char>(capsLock ? ToLower(k) : ToUpper(k));
    }
    Append(Utf8(c));
}

void ImeText::TypeMark(char32_t c) {
    Append(Utf8(c));
}

void ImeText::SelectBack(int chars) {
    const int inPreedit = CharCount(preedit);
    if (chars > inPreedit) {
        // Text already committed joins the word under way: taken back by Backspace
        // and shown again as preedit, where it is known.
        const int more = std::min(chars - inPreedit, CharCount(before));
        const std::size_t from = TailStart(before, more);
        const std::string taken = before.substr(from);
        for (int i = 0; i < more; ++i) {
            client.ForwardKey(vk::Back);
        }
        before.erase(from);
        preedit = taken + preedit;
    }
    selected = std::min(chars, CharCount(preedit));
}

void ImeText::CollapseSelection(int chars) {
    static_cast<void>(chars);
    selected = 0;
}

std::optional<std::string> ImeText::ReadBeforeCaret(bool oneChar, bool textBeforeCaret) {
    static_cast<void>(textBeforeCaret);
    // The text before the caret as far as it is known, preedit included; `whole`: it
    // reaches back to the application's own account.
    const bool whole = beforeWhole;
    const std::string known = before + preedit;
    if (oneChar) {
        if (known.empty()) {
            return whole ? std::optional<std::string>("") : std::nullopt;
        }
        const std::string last = known.substr(TailStart(known, 1));
        return IsBlank(last[0]) ? std::string() : last;
    }
    // The word before the caret with the blanks after it, as a word-wise selection
    // takes it; it is known when something before it shows where it starts.
    std::size_t end = known.size();
    while (end > 0 && IsBlank(known[end - 1])) {
        --end;
    }
    std::size_t start = end;
    while (start > 0 && !IsBlank(known[start - 1])) {
        --start;
    }
    if (start == 0 && !whole && end > 0) {
        return std::nullopt;  // the word may go on before what the engine typed
    }
    if (start == end) {
        return whole || end < known.size() ? std::optional<std::string>("") : std::nullopt;
    }
    return known.substr(start);
}

std::optional<std::string> ImeText::SelectWordBeforeCaret() {
    auto word = ReadBeforeCaret(false, false);
    if (word && !word->empty()) {
        SelectBack(CharCount(*word));
    }
    return word;
}

void ImeText::CommitHead(int chars) {
    if (chars <= 0) {
        return;
    }
    const std::size_t cut = TailStart(preedit, CharCount(preedit) - chars);
    const std::string head = preedit.substr(0, cut);
    preedit.erase(0, cut);
    client.Commit(head);
    before += head;
}

void ImeText::WordUnderWay(int chars) {
    const int inPreedit = CharCount(preedit);
    if (inPreedit > chars) {
        // What is no longer the word under way is final: it goes into the text,
        // and the preedit that shows it goes first, so nothing shows twice.
        const std::string rest = preedit.substr(TailStart(preedit, std::max(chars, 0)));
        const int keepSelected = std::min(selected, CharCount(rest));
        if (shownPreedit.size() > 0) {
            client.ShowPreedit("", 0);
            shownPreedit.clear();
            shownMarked = 0;
        }
        CommitHead(inPreedit - std::max(chars, 0));
        preedit = rest;
        selected = keepSelected;
    }
    Flush();
}

}  // namespace nq
