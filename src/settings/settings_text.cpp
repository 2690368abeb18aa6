#include "settings/settings_text.h"

#include <charconv>
#include <optional>

#include "settings/ds_encrypt.h"

namespace nq {
namespace {

constexpr int kDefaultAlphaLevel = 225;
constexpr int kDefaultStartMode = 1;  // SingleTap
constexpr int kLastTypeMode = 4;      // Off

int AlphaLevelOrDefault(int value) {
    return value >= 0 && value <= 255 ? value : kDefaultAlphaLevel;
}
int StartModeOrDefault(int value) {
    return value >= 0 && value <= kLastTypeMode ? value : kDefaultStartMode;
}
int Switch(int value) {
    return value != 0 ? 1 : 0;
}

// Lines ended by LF, with the CR before it dropped; the last line may lack its end.
class LineReader {
  public:
    explicit LineReader(std::string_view text) : text(text) {}

    bool AtEnd() const { return pos >= text.size(); }

    // The next line; nothing past the end of the text.
    std::optional<std::string_view> Next() {
        if (AtEnd()) {
            return std::nullopt;
        }
        std::size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? end : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        return line;
    }

  private:
    std::string_view text;
    std::size_t pos = 0;
};

class SettingsReader {
  public:
    explicit SettingsReader(std::string_view text) : lines(text) {
        scrambler.KeyString(kScramblerKey);
    }

    bool AtEnd() const { return lines.AtEnd(); }

    // The next line as a number from `low` to `high`; nothing for a missing or bad line.
    std::optional<int> Next(int low, int high) {
        const std::optional<std::string_view> line = lines.Next();
        if (!line || line->size() > kMaxSettingsLine) {
            return std::nullopt;
        }
        const std::optional<std::string> plain = scrambler.Encrypt(*line);
        if (!plain || plain->empty()) {
            return std::nullopt;
        }
        // Plain decimal digits only: no sign, no blank.
        int value = 0;
        const char* first = plain->data();
        const char* last = first + plain->size();
        if (*first < '0' || *first > '9') {
            return std::nullopt;
        }
        const auto [end, ec] = std::from_chars(first, last, value);
        if (ec != std::errc{} || end != last || value < low || value > high) {
            return std::nullopt;
        }
        return value;
    }

    // Reads one switch (a byte) into `target`; false on a bad line.
    bool NextSwitch(int& target) {
        const std::optional<int> value = Next(0, 255);
        if (value) {
            target = Switch(*value);
        }
        return value.has_value();
    }

  private:
    LineReader lines;
    dsEncrypt scrambler;
};

}  // namespace

Settings DefaultSettings() {
    Settings settings;
    settings.alphaLevel = kDefaultAlphaLevel;
    settings.startMode = kDefaultStartMode;
    settings.useWordBefore = 1;
    return settings;
}

std::string SettingsText(const Settings& settings) {
    const int values[] = {AlphaLevelOrDefault(settings.alphaLevel),
                          StartModeOrDefault(settings.startMode),
                          Switch(settings.checkUpdates),
                          Switch(settings.startMinimized),
                          Switch(settings.startWithWindows),
                          Switch(settings.fastDelete),
                          Switch(settings.autoAdd),
                          Switch(settings.saveLastMode),
                          Switch(settings.useWordBefore)};
    dsEncrypt scrambler;
    scrambler.KeyString(kScramblerKey);
    std::string text;
    for (int value : values) {
        // Digits are always in the alphabet.
        text += *scrambler.Encrypt(std::to_string(value));
        text += "\r\n";
    }
    return text;
}

bool ReadSettingsText(Settings& settings, std::string_view text) {
    SettingsReader reader(text);

    // The opacity is a 16-bit number in the file; the mode a byte.
    const std::optional<int> alphaLevel = reader.Next(0, 32767);
    if (!alphaLevel) {
        return false;
    }
    settings.alphaLevel = AlphaLevelOrDefault(*alphaLevel);
    const std::optional<int> startMode = reader.Next(0, 255);
    if (!startMode) {
        return false;
    }
    settings.startMode = StartModeOrDefault(*startMode);

    // A file of the 2-line layout ends here.
    if (reader.AtEnd()) {
        settings.checkUpdates = 0;
        settings.startMinimized = 0;
        settings.startWithWindows = 0;
    } else if (!reader.NextSwitch(settings.checkUpdates) ||
               !reader.NextSwitch(settings.startMinimized) ||
               !reader.NextSwitch(settings.startWithWindows)) {
        return false;
    }

    // A file of the 2-line or 5-line layout ends here; for those Fast Delete is on.
    if (reader.AtEnd()) {
        settings.fastDelete = 1;
        settings.autoAdd = 0;
        settings.saveLastMode = 0;
        settings.useWordBefore = 1;
        return true;
    }
    if (!reader.NextSwitch(settings.fastDelete) || !reader.NextSwitch(settings.autoAdd) ||
        !reader.NextSwitch(settings.saveLastMode)) {
        return false;
    }
    // A file of the 8-line layout, written before the word before ordered anything, ends
    // here; the ordering is on by default.
    if (reader.AtEnd()) {
        settings.useWordBefore = 1;
        return true;
    }
    return reader.NextSwitch(settings.useWordBefore);
}

}  // namespace nq
