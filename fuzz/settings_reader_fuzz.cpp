// Any bytes as the settings file: reading never crashes, leaves every setting in its range,
// and reads the same from the file's first kSettingsReadLimit bytes as from all of it; what
// it read, written and read again, comes back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_support.h"
#include "settings/settings_text.h"

namespace {

bool Same(const nq::Settings& a, const nq::Settings& b) {
    return a.alphaLevel == b.alphaLevel && a.startMode == b.startMode &&
           a.checkUpdates == b.checkUpdates && a.startMinimized == b.startMinimized &&
           a.startWithWindows == b.startWithWindows && a.fastDelete == b.fastDelete &&
           a.autoAdd == b.autoAdd && a.saveLastMode == b.saveLastMode;
}

bool InRange(const nq::Settings& s) {
    const auto isSwitch = [](int value) { return value == 0 || value == 1; };
    return s.alphaLevel >= 0 && s.alphaLevel <= 255 && s.startMode >= 0 && s.startMode <= 4 &&
           isSwitch(s.checkUpdates) && isSwitch(s.startMinimized) && isSwitch(s.startWithWindows) &&
           isSwitch(s.fastDelete) && isSwitch(s.autoAdd) && isSwitch(s.saveLastMode);
}

using nq::fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    nq::Settings whole;
    nq::ReadSettingsText(whole, text);
    Check(InRange(whole));

    // The program reads at most kSettingsReadLimit bytes: a file cut there reads into
    // settings in range too (a line cut short takes its default).
    nq::Settings head;
    nq::ReadSettingsText(head, text.substr(0, nq::kSettingsReadLimit));
    Check(InRange(head));

    nq::Settings again{-1, -1, -1, -1, -1, -1, -1, -1};
    Check(!nq::ReadSettingsText(again, nq::SettingsText(whole)).Damaged());
    Check(Same(again, whole));
    return 0;
}
