/*
 * Collects the paths of the program's files and searches several places for the factory
 * dictionary.
 */
#include "platform/xdg/xdg_program_files.h"

#include <system_error>

#include "platform/xdg/xdg_autostart.h"
#include "platform/xdg/xdg_paths.h"

namespace nq {

namespace {

std::filesystem::path FactoryDictionaryFile() {
    const std::filesystem::path programFolder = ExecutablePath().parent_path();
    // For a program at /opt/nq/bin/app the first two are /opt/nq/bin/dic.dat and
    // /opt/nq/share/numquill/dic.dat; the third is fixed at build time. The first regular file
    // wins.
    const std::filesystem::path candidates[] = {
        programFolder / "dic.dat",
        programFolder.parent_path() / "share" / "numquill" / "dic.dat",
        std::filesystem::path(NUMQUILL_INSTALL_DATADIR) / "numquill" / "dic.dat",
    };
    for (const auto& candidate : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    // With none found the installed path is returned anyway, so callers must expect a missing
    // file.
    return candidates[2];
}

}  // namespace

ProgramFiles XdgProgramFiles() {
    return {SettingsFile(), DataFolder() / "dic.dat", FactoryDictionaryFile(),
            ConfigFolder() / "clipboard-free-windows.txt",
            StateHome() / "numquill" / "numquill.log"};
}

}  // namespace nq
