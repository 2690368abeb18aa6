#include "engines/multi_tap.h"

#include "engines/ascii_case.h"
#include "platform/virtual_keys.h"

namespace nq {

bool IsPunctuation(const std::string& text) {
    return punctuationCycle.find(text) != std::string_view::npos;
}

bool IsShiftedSymbol(const std::string& text) {
    return shiftedSymbols.find(text) != std::string_view::npos;
}

char UnshiftedChar(char c) {
    for (const auto& [shifted, plain] : shiftPairs) {
        if (shifted == c) {
            return plain;
        }
    }
    return '?';
}

MultiTapEngine::MultiTapEngine(KeyBuffer& buffer, KeybState& state, KeystrokeOutput& output,
                               KeypadTables& tables, KeyPump& pump, OfficeWindows& office,
                               Desktop& desktop, Settings& settings)
    : buffer(buffer),
      state(state),
      output(output),
      tables(tables),
      pump(pump),
      office(office),
      desktop(desktop),
      settings(settings) {}

bool MultiTapEngine::InOffice() {
    return office.IsOfficeWindow(desktop.ForegroundWindow());
}

void MultiTapEngine::AddWordBeforeCaret() {
    const std::string w = TrimSpaces(output.ReadBeforeCaret(false));
    if (words == nullptr) {
        return;
    }
    try {
        words->AddWord(w);
    } catch (...) {
        // The dictionary failed: the key goes on with its next step.
    }
}

void MultiTapEngine::MultiTapKey() {
    const int k = buffer.GetKey();
    if (k == -1) {
        return;
    }
    const WindowId window = desktop.ForegroundWindow();
    inTerminal = office.IsTerminalWindow(window);
    typedNow.clear();
    std::string p;
    if (state.tapState == 1) {
        if (inTerminal) {
            p = window == pendingWindow ? pendingChar : std::string();
        } else {
            // Collapse the pending character's selection and read it back.
            output.KeyPress(vk::Right, vk::ExtendedKey);
            p = output.ReadBeforeCaret(true);
        }
    }
    if (TrimSpaces(p).empty()) {
        state.tapState = 0;
    }
    if (state.tapState == 1) {
        bool sameKey = false;
        if (IsPunctuation(p)) {
            sameKey = k == vk::Numpad7;
        } else if (p.size() == 1 && (IsLower(p[0]) || IsUpper(p[0]))) {
            sameKey = LetterDigit(ToLower(p[0])) == k - vk::Numpad0;
        }
        if (sameKey) {
            output.KeyPress(vk::Back, 0);  // the pending character gives way to its successor
        } else {
            p.clear();  // another key: the pending character stays, committed
        }
    }

    End end = End::Select;
    if (p.empty()) {
        end = HandleAfresh(k);
    } else {
        TypeSuccessor(p);
    }
    if (end == End::Return) {
        return;
    }
    if (end == End::Select && !inTerminal) {
        output.ShiftKeyPress(vk::Left, vk::ExtendedKey);
    }
    pendingChar = end == End::Select ? typedNow : std::string();
    pendingWindow = window;
    state.tapState = 1;
    pump.ArmCommit();
}

void MultiTapEngine::MultiTapTimeout() {
    state.tapState = 2;
    // Right removes the selection that marks the pending character: it stays.
    // A terminal shows no selection, and Right would move its cursor.
    if (!office.IsTerminalWindow(desktop.ForegroundWindow())) {
        output.KeyPress(vk::Right, vk::ExtendedKey);
    }
}

void MultiTapEngine::Type(char c, bool shifted) {
    if (shifted) {
        output.ShiftTypeChar(static_cast<unsigned char>(c));
    } else {
        output.TypeChar(static_cast<unsigned char>(c));
    }
}

MultiTapEngine::End MultiTapEngine::HandleAfresh(int k) {
    switch (k) {
        case vk::Numpad0:
            if (!InOffice() && settings.autoAdd == 1) {
                AddWordBeforeCaret();
            }
            output.KeyPress(vk::Space, 0);
            return End::Arm;
        case vk::Add: {
            if (InOffice()) {
                return End::Return;
            }
            const std::string c = output.ReadBeforeCaret(true);
            if (c.size() == 1 && IsLower(c[0])) {
                output.KeyPress(vk::Back, 0);
                output.ShiftTypeChar(static_cast<unsigned char>(c[0]));
            } else if (c.size() == 1 && IsUpper(c[0])) {
                output.KeyPress(vk::Back, 0);
                output.TypeChar(static_cast<unsigned char>(ToLower(c[0])));
            }
            return End::Arm;
        }
        case vk::Subtract:
            output.KeyPress(vk::Back, 0);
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
            output.KeyPress(vk::Return, 0);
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
            }
            // * and / type nothing: the character before the caret becomes pending.
            return End::Select;
    }
}

void MultiTapEngine::TypeSymbol(char c) {
    if (IsShiftedSymbol(std::string(1, c))) {
        Type(UnshiftedChar(c), true);
    } else {
        Type(c, false);
    }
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
