// Lays out a user's files for the engine under the XDG folders of the environment it
// runs in, as the desktop program would have left them: the settings file with a start
// mode, and the user's dictionary.
// Usage: fcitx5_test_home START_MODE DICTIONARY
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/xdg/xdg_program_files.h"
#include "settings/settings_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fcitx5_test_home START_MODE DICTIONARY\n";
        return 2;
    }
    const nq::ProgramFiles files = nq::XdgProgramFiles();
    // The keypad window opaque, the mode given, every option off.
    const nq::Settings settings{255, std::atoi(argv[1]), 0, 0, 0, 0, 0, 0, 0};
    std::string error;
    std::filesystem::create_directories(files.settingsFile.parent_path());
    if (!nq::SaveSettings(settings, files.settingsFile, &error)) {
        std::cerr << error << '\n';
        return 1;
    }
    std::filesystem::create_directories(files.dictionaryFile.parent_path());
    std::filesystem::copy_file(argv[2], files.dictionaryFile,
                               std::filesystem::copy_options::overwrite_existing);
    return 0;
}
