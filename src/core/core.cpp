/*
 * Builds the parts of the typing core, connects them with callbacks, and starts and stops them.
 * After startup, work arrives two ways: key events pass through the hook and the pump to the
 * engine set for the mode, while langTimer's ticks drive the layout watch, the candidate strip,
 * the dictionary words waiting to be written and the multi-tap engine.
 */
#include "core/core.h"

#include "dictionary/dictionary_error.h"
#include "platform/log_sink.h"

namespace nq {

// Members are built in the order core.h declares them, not the order written here, so tracedText
// must stay declared before text, which dereferences it. With tracing on, text is the wrapper;
// with it off, platform.text, or output when that is null.
Core::Core(const Platform& platform, Settings& settings)
    : platform(platform),
      settings(settings),
      output(platform.sink, platform.clipboard, platform.desktop, platform.clock),
      tracedText(Tracing(Trace::Text) ? std::make_unique<TracedTextTarget>(
                                            platform.text != nullptr ? *platform.text : output)
                                      : nullptr),
      text(tracedText                 ? static_cast<TextTarget&>(*tracedText)
           : platform.text != nullptr ? *platform.text
                                      : static_cast<TextTarget&>(output)),
      numLock(platform.desktop, output),
      errors(platform.view, platform.clock),
      modes(platform.desktop, platform.view, settings, numLock, platform.keys),
      prediction(dictionary, modes, platform.view, settings),
      strip(prediction, modes, platform.desktop, platform.view),
      adder(dictionary, settings, platform.view, errors),
      pump(buffer, state, modes, platform.view, platform.clock, errors),
      hook(platform.keys, buffer, state, modes, numLock, output, pump, platform.view,
           platform.desktop, tables, platform.clock),
      office(platform.desktop),
      multiTap(state, text, tables, platform.clock, office, platform.desktop, settings),
      singleTap(state, text, tables, office, platform.desktop, settings, prediction, adder) {
    // A callback closes the loop here, since prediction itself takes modes in its constructor.
    modes.SetResetPrediction([this] { prediction.ResetPrediction(); });
    // The user moved the caret, typed or clicked behind the program's back: no word
    // under way is in front of the caret any more.
    hook.SetForeignInput([this](int vk, bool alt) {
        output.ForgetUnsettled();
        singleTap.EndWord();
        multiTap.UserActed(vk, alt);
    });
    multiTap.SetWordAdding(&adder);
    pump.SetEngine(kMultiTap, &multiTap);
    pump.SetEngine(kSingleTap, &singleTap);
    pump.SetEngine(kSingleTapPlus, &singleTap);
    // The keypad window's candidate strip follows the prediction: after each key, and
    // empty as soon as the word under way is forgotten.
    pump.SetKeyDone([this] { strip.Refresh(); });
    prediction.SetResetListener([this] { strip.Clear(); });
}

void Core::EndWord() {
    ++state.foreignInputs;
    singleTap.EndWord();
    multiTap.EndWord();
}

bool Core::Start(int startMode) {
    StartLayoutWatch();
    StartMode(startMode);
    return TakeKeys();
}

void Core::StartMode(int startMode) {
    // The prediction state exists before the mode switch resets it.
    prediction.InitPrediction();
    modes.SetStartMode(startMode);
}

bool Core::TakeKeys() {
    return hook.InstallHook(0);
}

void Core::Stop() {
    // Only the keys are given back; langTimer is left as it is. The result is ignored because
    // false just means no hook was installed.
    hook.RemoveHook();
}

void Core::StartLayoutWatch() {
    // A second call makes no new timer and only starts the existing one again.
    if (!langTimer) {
        langTimer = platform.clock.CreateTimer([this] {
            // Started again before the work, so the next tick is already set if a step throws.
            langTimer->Start(TypeModeSwitch::kWatchIntervalMs);
            modes.CheckLayout();
            strip.CheckWindow();
            WriteKeptWords();
            multiTap.WatchWindow();
        });
    }
    langTimer->Start(TypeModeSwitch::kWatchIntervalMs);
}

void Core::WriteKeptWords() {
    if (!dictionary.HasKeptWrites()) {
        return;
    }
    try {
        dictionary.WriteKept();
    } catch (const DictionaryError& e) {
        platform.view.ShowInfo(e.what(), false);
    }
}

}  // namespace nq
