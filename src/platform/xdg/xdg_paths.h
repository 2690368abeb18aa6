#pragma once

#include <filesystem>

namespace nq {

// Where the program keeps the user's files, by the XDG base directory rules: a variable counts
// only when it holds an absolute path. Each throws std::runtime_error, with a sentence for the
// user, when the home folder cannot be found.

// $HOME, or the home folder of the user database.
std::filesystem::path HomeFolder();
// $XDG_CONFIG_HOME, by default ~/.config.
std::filesystem::path ConfigHome();
// $XDG_DATA_HOME, by default ~/.local/share.
std::filesystem::path DataHome();

// $XDG_STATE_HOME, by default ~/.local/state.
std::filesystem::path StateHome();
// The program's settings folder: ConfigHome()/numquill.
std::filesystem::path ConfigFolder();
// The program's data folder (the dictionary): DataHome()/numquill.
std::filesystem::path DataFolder();
// The settings file: ConfigFolder()/me.dat.
std::filesystem::path SettingsFile();
// The folder of the entries the desktop session starts at login: ConfigHome()/autostart.
std::filesystem::path AutostartFolder();

}  // namespace nq
