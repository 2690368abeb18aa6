/*
 * Checks how the config, data and autostart folders follow from the environment. An absolute XDG
 * variable is used as it stands, otherwise the folder is built from HOME, and without a usable
 * HOME from the user database. ScopedVariable puts each variable back, so that one case does not
 * leak into the next.
 */
#include "platform/xdg/xdg_paths.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace nq {
namespace {

// Sets (or, with nothing, unsets) an environment variable for the length of a test.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, std::optional<std::string> value) : name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied before Set runs, since changing the variable may invalidate the pointer from
            // getenv.
            previous = old;
        }
        Set(value);
    }
    ~ScopedVariable() { Set(previous); }

  private:
    void Set(const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    // Not copied: the string must outlive this object, as the literals used here do.
    const char* name;
    std::optional<std::string> previous;
};

struct PathCase {
    // No value unsets the variable, while "" sets it to empty; both must lead to the default under
    // HOME.
    std::optional<std::string> configHome;
    std::optional<std::string> dataHome;
    const char* config;
    const char* data;
    const char* autostart;
};

TEST(XdgPaths, FollowTheVariablesWhenAbsolute) {
    const ScopedVariable home("HOME", "/home/ann");
    const PathCase cases[] = {
        {std::nullopt, std::nullopt, "/home/ann/.config/numquill",
         "/home/ann/.local/share/numquill", "/home/ann/.config/autostart"},
        {"/cfg", "/data", "/cfg/numquill", "/data/numquill", "/cfg/autostart"},
        {"", "", "/home/ann/.config/numquill", "/home/ann/.local/share/numquill",
         "/home/ann/.config/autostart"},
        {"relative/cfg", "./data", "/home/ann/.config/numquill", "/home/ann/.local/share/numquill",
         "/home/ann/.config/autostart"},
        {"/with blank/cfg", "/data", "/with blank/cfg/numquill", "/data/numquill",
         "/with blank/cfg/autostart"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.config);
        const ScopedVariable config("XDG_CONFIG_HOME", c.configHome);
        const ScopedVariable data("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(ConfigFolder(), c.config);
        EXPECT_EQ(DataFolder(), c.data);
        EXPECT_EQ(AutostartFolder(), c.autostart);
        EXPECT_EQ(SettingsFile(), std::filesystem::path(c.config) / "me.dat");
    }
}

TEST(XdgPaths, WithoutAUsableHomeVariableTheUserDatabaseTells) {
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    // Copied into a path, because a later getpwuid call may overwrite the record it returned.
    const std::filesystem::path userHome = user->pw_dir;
    const ScopedVariable config("XDG_CONFIG_HOME", std::nullopt);
    // HOME is first unset, then "~", which is not absolute and which no shell expands here.
    for (std::optional<std::string> value :
         {std::optional<std::string>(), std::optional<std::string>("~")}) {
        const ScopedVariable home("HOME", value);
        EXPECT_EQ(ConfigFolder(), userHome / ".config/numquill");
    }
}

}  // namespace
}  // namespace nq
