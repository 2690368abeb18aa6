#pragma once

#include <filesystem>
#include <string>

#include "frontends/qt/learning_host.h"
#include "frontends/qt/numquill_app.h"
#include "frontends/qt/settings_dialog.h"
#include "frontends/qt/words_host.h"
#include "platform/autostart.h"

namespace nq {

// What the settings dialog reaches in the running program: its settings and file, the
// autostart entry that starts `programPath`, the keypad window's pictures and opacity,
// the dictionary's default priorities, the typing mode in force, the learning dialog and
// the Words window.
SettingsDialogContext MakeSettingsDialogContext(NumquillApp& program,
                                                const std::filesystem::path& settingsFile,
                                                Autostart& autostart, std::string programPath,
                                                LearningHost* learning = nullptr,
                                                WordsHost* words = nullptr);

}  // namespace nq
