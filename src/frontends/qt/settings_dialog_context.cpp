/*
 * Connects the settings dialog to the running program by filling a context with references and
 * closures. The closures look up the form and core when called, so they act on the program's
 * current state. They hold the program by reference and the hosts as plain pointers, so these must
 * outlive the context.
 */
#include "frontends/qt/settings_dialog_context.h"

#include <utility>

namespace nq {

SettingsDialogContext MakeSettingsDialogContext(NumquillApp& program,
                                                const std::filesystem::path& settingsFile,
                                                Autostart& autostart, std::string programPath,
                                                LearningHost* learning, WordsHost* words) {
    // The values fill the struct by position, so their order must match its members; two swapped
    // void() functions would still compile. A null host gives empty functions, which throw
    // std::bad_function_call if called untested.
    return {program.settings,
            settingsFile,
            autostart,
            std::move(programPath),
            [&program](const QString& name) { return program.Images().Picture(name); },
            [&program](int level) { program.Form().ChangeOpacity(level); },
            [&program] {
                Core& core = program.TheCore();
                // If this throws, the prediction is not reset.
                core.Words().RestoreDefaultPriorities();
                core.ResetPrediction();
            },
            [&program] { return program.TheCore().Mode(); },
            learning != nullptr ? std::function<void()>([learning] { learning->Show(); })
                                : std::function<void()>(),
            learning != nullptr ? std::function<void()>([learning] { learning->Close(); })
                                : std::function<void()>(),
            words != nullptr ? std::function<void()>([words] { words->Show(); })
                             : std::function<void()>()};
}

}  // namespace nq
