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

SettingsRead ReadSettingsText(Settings& settings, std::string_view text) {
    struct Field {
        int Settings::*member;
        int high;  // the opacity is a 16-bit number in the file, the rest a byte each
        const char* name;
    };
    static constexpr Field kFields[] = {
        {&Settings::alphaLevel, 32767, "the opacity of the keypad window"},
        {&Settings::startMode, 255, "the start mode"},
        {&Settings::checkUpdates, 255, "checking for updates"},
        {&Settings::startMinimized, 255, "starting minimized"},
        {&Settings::startWithWindows, 255, "starting with the desktop"},
        {&Settings::fastDelete, 255, "fast delete"},
        {&Settings::autoAdd, 255, "adding new words without asking"},
        {&Settings::saveLastMode, 255, "saving the last used mode"},
        {&Settings::useWordBefore, 255, "ordering words by the word before"},
    };
    const Settings defaults = DefaultSettings();
    SettingsRead read;
    SettingsReader reader(text);
    std::size_t lines = 0;
    // Each line stands alone: a bad one takes its default, and the lines after it still
    // count.
    for (const Field& field : kFields) {
        if (reader.AtEnd()) {
            break;
        }
        ++lines;
        const std::optional<int> value = reader.Next(0, field.high);
        int& target = settings.*field.member;
        if (!value) {
            target = defaults.*field.member;
            read.defaulted.emplace_back(field.name);
        } else if (field.member == &Settings::alphaLevel) {
            target = AlphaLevelOrDefault(*value);
        } else if (field.member == &Settings::startMode) {
            target = StartModeOrDefault(*value);
        } else {
            target = Switch(*value);
        }
    }
    // Files of the older layouts hold the first 2, 5 or 8 lines; the settings they lack
    // read as those versions had them. Anything else that ends early is damaged.
    const bool olderLayout = read.defaulted.empty() && (lines == 2 || lines == 5 || lines == 8);
    for (std::size_t i = lines; i < std::size(kFields); ++i) {
        const Field& field = kFields[i];
        int value = defaults.*field.member;
        if (olderLayout) {
            value =
                field.member == &Settings::fastDelete || field.member == &Settings::useWordBefore
                    ? 1
                    : 0;
        } else {
            read.defaulted.emplace_back(field.name);
        }
        settings.*field.member = value;
    }
    return read;
}

}  // namespace nq
