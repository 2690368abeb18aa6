#include "engines/multi_tap.h"

#include "keys/ascii_case.h"
#include "keys/word_text.h"
#include "platform/log_sink.h"
#include "platform/virtual_keys.h"

namespace nq {

bool IsPunctuation(const std::string& text) {
    return punctuationCycle.find(text) != std::string_view::npos;
}

MultiTapEngine::MultiTapEngine(KeybState& state, TextTarget& output, KeypadTables& tables,
                               Clock& clock, OfficeWindows& office, Desktop& desktop,
                               Settings& settings)
    : state(state),
      output(output),
      tables(tables),
      office(office),
      desktop(desktop),
      settings(settings),
      clock(clock),
      commitTimer(clock.CreateTimer([this] {
          commitTimer->Stop();
          MultiTapTimeout();
      })) {}

bool MultiTapEngine::InOffice() {
    return office.IsOfficeWindow(desktop.ForegroundWindow());
}

void MultiTapEngine::AddWordBeforeCaret() {
    const auto w = output.ReadBeforeCaret(false);
    if (words == nullptr || !w) {
        return;
    }
    try {
        words->AddWord(TrimSpaces(*w));
    } catch (const std::exception& e) {
        // The dictionary failed: the key goes on with its next step.
        LogLine(std::string("MultiTap did not add the word before the caret: ") + e.what());
    } catch (...) {
        LogLine("MultiTap did not add the word before the caret after an unknown error");
    }
}

void MultiTapEngine::MultiTapKey(int k) {
    if (k == -1) {
        return;
    }
    const unsigned seen = state.foreignInputs;
    output.Settle();
    const WindowId window = desktop.ForegroundWindow();
    if (leftBehind && leftBehind->window == window && leftBehind->away) {
        CommitLeftBehind(clock.NowMs());
    }
    if (state.tapState == 1 && pending.selected && pending.window != window) {
        LeaveBehind(true);
    }
    inTerminal = office.IsTerminalWindow(window);
    typedNow.clear();
    // What is pending in another window stays there, committed.
    std::string p;
    if (state.tapState == 1 && pending.window == window) {
        if (pending.selected) {
            output.CollapseSelection(1);
        }
        // A pending character is read back, so that what the target shows decides
        // (a target that cannot select or copy types the first character each
        // time). It stands there, so a read that copies nothing still collapses.
        // A terminal cannot be read; a blank is no character to cycle.
        if (inTerminal || TrimSpaces(pending.ch).empty()) {
            p = pending.ch;
        } else {
            p = output.ReadBeforeCaret(true, true).value_or("");
        }
    }
    if (TrimSpaces(p).empty()) {
        state.tapState = 0;
        p.clear();
    }
    std::string committed;
    if (state.tapState == 1) {
        bool sameKey = false;
        if (IsPunctuation(p)) {
            sameKey = k == vk::Numpad7;
        } else if (p.size() == 1 && (IsLower(p[0]) || IsUpper(p[0]))) {
            sameKey = LetterDigit(ToLower(p[0])) == k - vk::Numpad0;
        }
        if (sameKey) {
            output.PressKey(vk::Back);  // the pending character gives way to its successor
        } else {
            committed = p;  // another key: the pending character stays, committed
            p.clear();
        }
    }
    pending = {};

    End end = End::Select;
    if (p.empty()) {
        end = HandleAfresh(k, committed);
    } else {
        TypeSuccessor(p);
    }
    if (k == vk::Numpad0 || k == vk::Return || k == vk::Decimal) {
        wordTyped = false;  // the word is over (and offered to the dictionary)
    } else if (end == End::Select && !typedNow.empty()) {
        wordTyped = true;
    }
    if (end != End::Return) {
        bool selected = false;
        if (end == End::Select && !inTerminal && !typedNow.empty()) {
            output.SelectBack(1);
            selected = true;
        }
        pending = {typedNow, selected, window};
        state.tapState = 1;
        commitTimer->Start(kCommitMs);
    }
    if (state.foreignInputs != seen) {
        EndWord();  // the user acted while the key was being typed
    }
    output.WordUnderWay(pending.selected ? 1 : 0);
}

void MultiTapEngine::MultiTapTimeout() {
    output.Settle();
    state.tapState = 2;
    // Collapsing the selection leaves the pending character in place. Nothing is
    // sent when the engine did not leave it selected (after Space or +, in a
    // terminal, in another window).
    if (pending.selected && pending.window == desktop.ForegroundWindow()) {
        output.CollapseSelection(1);
    } else if (pending.selected) {
        LeaveBehind(true);
    }
    pending = {};
    output.WordUnderWay(0);
}

void MultiTapEngine::LeaveBehind(bool away, std::int64_t decideBy) {
    const std::int64_t now = clock.NowMs();
    leftBehind = LeftBehind{pending.window, away, away ? now : -1, -1, decideBy};
}

void MultiTapEngine::UserActed(int vk, bool alt) {
    const std::int64_t now = clock.NowMs();
    const WindowId foreground = desktop.ForegroundWindow();
    const bool click = vk::IsPointerButton(vk);
    if (click) {
        lastClickMs = now;
    }
    if (leftBehind && leftBehind->window == foreground) {
        leftBehind.reset();  // the user acted in that window: what stands there is theirs
    }
    if (state.tapState == 1 && pending.selected) {
        if (pending.window != foreground) {
            LeaveBehind(true);
        } else if (click || alt) {
            // A click or chord that stays in the window acts on it (a click places the
            // caret); one that moves the focus, seen before the move, left the
            // selection as it was: the watch tells which.
            LeaveBehind(false, now + (click ? kFocusClickMs : kFocusChordMs));
        }
    }
    EndWord();
}

void MultiTapEngine::WatchWindow() {
    if (!leftBehind || state.busy) {
        return;
    }
    const std::int64_t now = clock.NowMs();
    if (desktop.ForegroundWindow() != leftBehind->window) {
        if (!leftBehind->away) {
            leftBehind->away = true;
            leftBehind->awayMs = now;
        }
        leftBehind->backMs = -1;
        return;
    }
    if (!leftBehind->away) {
        if (now > leftBehind->decideBy) {
            leftBehind.reset();  // the click or chord acted in that window
        }
        return;
    }
    if (leftBehind->backMs < 0) {
        // Seen back: a click that brought the focus may still wait its turn behind
        // this check, so the decision is taken at the next one.
        leftBehind->backMs = now;
        return;
    }
    CommitLeftBehind(now);
}

void MultiTapEngine::CommitLeftBehind(std::int64_t now) {
    const std::int64_t back = leftBehind->backMs >= 0 ? leftBehind->backMs : now;
    const bool clickedBack =
        lastClickMs >= leftBehind->awayMs && back - lastClickMs <= kFocusClickMs;
    leftBehind.reset();
    if (!clickedBack) {
        output.CollapseSelection(1);
    }
}

void MultiTapEngine::EndWord() {
    if (state.tapState == 1) {
        state.tapState = 2;
    }
    pending = {};
    wordTyped = false;
    output.WordUnderWay(0);
}

bool MultiTapEngine::WantsTypingKey(int code) {
    // Typed by the application over a selected pending character, Space or Enter
    // would replace it; the engine commits it first.
    const bool pendingSelected = state.tapState == 1 && pending.selected;
    switch (code) {
        case vk::Numpad0:
            return pendingSelected || (wordTyped && settings.autoAdd == 1 && !InOffice());
        case vk::Return:
            return pendingSelected;
        default:
            // Backspace erases the selected pending character, or the one before the
            // caret, exactly as the engine would.
            return false;
    }
}

void MultiTapEngine::Type(char c, bool shifted) {
    if (shifted) {
        output.ShiftTypeChar(static_cast<unsigned char>(c));
    } else {
        output.TypeChar(static_cast<unsigned char>(c));
    }
}

MultiTapEngine::End MultiTapEngine::HandleAfresh(int k, const std::string& committed) {
    switch (k) {
        case vk::Numpad0:
            output.PressKey(vk::Space);
            // Read after the space is typed, so that the read always finds what it
            // selected (the word and its space) and the space itself is never held up.
            if (!InOffice() && settings.autoAdd == 1) {
                AddWordBeforeCaret();
            }
            typedNow.assign(1, ' ');  // not = " ": GCC 12 warns falsely (-Wrestrict) on that
            return End::Arm;
        case vk::Add: {
            if (InOffice()) {
                return End::Return;
            }
            std::string c = committed;
            if (c.empty()) {
                const auto read = output.ReadBeforeCaret(true);
                if (!read) {
                    return End::Return;  // not known what is before the caret
                }
                c = *read;
            }
            if (c.size() == 1 && IsLower(c[0])) {
                output.PressKey(vk::Back);
                output.ShiftTypeChar(static_cast<unsigned char>(c[0]));
                c[0] = ToUpper(c[0]);
            } else if (c.size() == 1 && IsUpper(c[0])) {
                output.PressKey(vk::Back);
                output.TypeChar(static_cast<unsigned char>(ToLower(c[0])));
                c[0] = ToLower(c[0]);
            }
            typedNow = c;  // open for cycling, not selected
            return End::Arm;
        }
        case vk::Subtract:
            output.PressKey(vk::Back);
            state.tapState = 2;
            return End::Return;
        case vk::Decimal:
            if (InOffice()) {
                return End::Return;
            }
            AddWordBeforeCaret();
            state.tapState = 2;
            return End::Return;
        case vk::Return:
            output.PressKey(vk::Return);
            state.tapState = 2;
            return End::Return;
        default:
            if (k >= vk::Numpad1 && k <= vk::Numpad9) {
                const std::string& first =
                    tables.keyFirstChar[static_cast<std::size_t>(k - vk::Numpad1)];
                if (!first.empty()) {
                    output.TypeChar(static_cast<unsigned char>(first[0]));
                    typedNow = first;
                }
                return End::Select;
            }
            // * and / type nothing: the character before the caret becomes pending,
            // when there is one to select.
            if (!inTerminal) {
                const std::string c =
                    committed.empty() ? output.ReadBeforeCaret(true).value_or("") : committed;
                if (!TrimSpaces(c).empty()) {
                    typedNow = c;
                }
            }
            return End::Select;
    }
}

void MultiTapEngine::TypeSymbol(char c) {
    output.TypeMark(static_cast<unsigned char>(c));  // where the layout keeps it
    typedNow = std::string(1, c);
}

void MultiTapEngine::TypeSuccessor(const std::string& p) {
    const char c = p[0];
    if (IsLower(c) || IsUpper(c)) {
        // The case carries through the cycle.
        const bool upper = IsUpper(c);
        const char next = tables.nextLetter[static_cast<std::size_t>(ToLower(c) - 'a')][0];
        Type(next, upper);
        typedNow = std::string(1, upper ? ToUpper(next) : next);
    } else {
        const auto at = punctuationCycle.find(c);
        const char next =
            at + 1 < punctuationCycle.size() ? punctuationCycle[at + 1] : punctuationCycle[0];
        TypeSymbol(next);
    }
}

}  // namespace nq
