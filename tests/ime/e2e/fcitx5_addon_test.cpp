// The addon inside a real fcitx5 instance, with a text field modelled as fcitx5's own
// front ends present one: what reaches the field (commits, forwarded keys), the
// preedit and the input panel as fcitx5 holds them, at focus changes and resets too.
#include <gtest/gtest.h>

#include <getopt.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcitx-utils/capabilityflags.h>
#include <fcitx-utils/event.h>
#include <fcitx-utils/keysym.h>
#include <fcitx/action.h>
#include <fcitx/inputcontext.h>
#include <fcitx/inputcontextmanager.h>
#include <fcitx/inputmethodengine.h>
#include <fcitx/inputmethodentry.h>
#include <fcitx/inputmethodgroup.h>
#include <fcitx/inputmethodmanager.h>
#include <fcitx/inputpanel.h>
#include <fcitx/instance.h>
#include <fcitx/statusarea.h>
#include <fcitx/userinterfacemanager.h>

#include "keys/type_modes.h"
#include "platform/xdg/xdg_program_files.h"
#include "settings/settings_file.h"
#include "support/temp_dictionary.h"

namespace nq {
namespace {

using fcitx::CapabilityFlag;
using fcitx::CapabilityFlags;

// A text field behind one of fcitx5's front ends: commits go in at the end, a
// forwarded Backspace deletes the last character, and the field tells its text as
// surrounding text when it is asked to.
class ModelField : public fcitx::InputContext {
  public:
    explicit ModelField(fcitx::InputContextManager& manager) : InputContext(manager, "model") {
        created();
    }
    ~ModelField() override { destroy(); }
    const char* frontend() const override { return "model"; }

    std::string text;
    std::vector<std::string> commits;

  protected:
    void commitStringImpl(const std::string& t) override {
        commits.push_back(t);
        text += t;
        Tell();
    }
    void deleteSurroundingTextImpl(int, unsigned int) override {
        ADD_FAILURE() << "the engine deletes only by Backspace keys the field handles";
    }
    void forwardKeyImpl(const fcitx::ForwardKeyEvent& key) override {
        if (!key.isRelease() && key.rawKey().sym() == FcitxKey_BackSpace && !text.empty()) {
            text.pop_back();
            Tell();
        }
    }
    void updatePreeditImpl() override {}

  private:
    void Tell() {
        const auto size = static_cast<unsigned int>(text.size());  // ASCII here
        surroundingText().setText(text, size, size);
        updateSurroundingText();
    }
};

const CapabilityFlags kPreeditInField{CapabilityFlag::Preedit, CapabilityFlag::FormattedPreedit,
                                      CapabilityFlag::SurroundingText};

class Fcitx5AddonTest : public ::testing::Test {
  protected:
    void Start(int mode, CapabilityFlags capabilities = kPreeditInField) {
        // The user's files under a home of the test's own, and fcitx5's too.
        const auto& home = dictionary.Folder();
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        setenv("FCITX_CONFIG_HOME", (home / "config" / "fcitx5").c_str(), 1);
        setenv("FCITX_DATA_HOME", (home / "data" / "fcitx5").c_str(), 1);
        setenv("FCITX_ADDON_DIRS", NUMQUILL_FCITX5_ADDONDIR ":" NUMQUILL_FCITX5_SYSTEM_ADDONDIR, 1);
        setenv("FCITX_DATA_DIRS", NUMQUILL_FCITX5_DATADIR "/fcitx5", 1);
        const ProgramFiles files = XdgProgramFiles();
        std::filesystem::create_directories(files.settingsFile.parent_path());
        std::filesystem::create_directories(files.dictionaryFile.parent_path());
        ASSERT_TRUE(SaveSettings(Settings{255, mode, 0, 0, 0, 0, 0, 0, 0}, files.settingsFile));
        std::filesystem::copy_file(dictionary.File(), files.dictionaryFile,
                                   std::filesystem::copy_options::overwrite_existing);

        optind = 0;  // fcitx5 reads its arguments with getopt: once more from the start
        instance.emplace(static_cast<int>(argv.size()), argv.data());
        instance->addonManager().registerDefaultLoader(nullptr);
        instance->initialize();
        auto& manager = instance->inputMethodManager();
        auto group = manager.currentGroup();
        group.inputMethodList().clear();
        group.inputMethodList().emplace_back("numquill");
        group.setDefaultInputMethod("numquill");
        manager.setGroup(group);
        ASSERT_NE(manager.entry("numquill"), nullptr) << "the input method's file is found";

        field.emplace(instance->inputContextManager());
        field->setCapabilityFlags(capabilities);
        field->focusIn();
        ASSERT_EQ(instance->inputMethod(&*field), "numquill");
    }
    void TearDown() override {
        field.reset();
        instance.reset();
    }

    // The test runs as steps on fcitx5's event loop, a few milliseconds apart: the
    // engine types the keys it took there, between the steps.
    void Then(std::function<void()> step) { steps.push_back(std::move(step)); }
    // Presses and lets go of each key in a step of its own: the keypad's digits, *, -.
    void Keys(const std::string& keys) {
        for (const char k : keys) {
            Then([this, k] {
                const fcitx::KeySym sym =
                    k == '*'   ? FcitxKey_KP_Multiply
                    : k == '-' ? FcitxKey_KP_Subtract
                               : static_cast<fcitx::KeySym>(FcitxKey_KP_0 + (k - '0'));
                EXPECT_TRUE(Press(sym)) << "the engine takes pad " << k;
            });
        }
    }
    // Runs the steps, then returns.
    void Go() {
        std::size_t next = 0;
        auto& loop = instance->eventLoop();
        auto runner =
            loop.addTimeEvent(CLOCK_MONOTONIC, fcitx::now(CLOCK_MONOTONIC), 0,
                              [this, &next, &loop](fcitx::EventSourceTime* source, std::uint64_t) {
                                  if (next == steps.size()) {
                                      loop.exit();
                                      return true;
                                  }
                                  steps[next++]();
                                  source->setNextInterval(kStepUs);
                                  source->setOneShot();
                                  return true;
                              });
        loop.exec();
        steps.clear();
    }
    // Presses and lets go of a key; true when the engine took the press.
    bool Press(fcitx::KeySym sym, fcitx::KeyStates states = fcitx::KeyState::NumLock) {
        fcitx::KeyEvent down(&*field, fcitx::Key(sym, states));
        field->keyEvent(down);
        fcitx::KeyEvent up(&*field, fcitx::Key(sym, states), true);
        field->keyEvent(up);
        return down.accepted();
    }
    std::string Preedit() { return field->inputPanel().clientPreedit().toString(); }

    test::TempDictionary dictionary{
        {{"hello", 50}, {"world", 40}, {"if", 30}, {"he", 20}, {"gel", 5}}};
    std::vector<char*> argv{const_cast<char*>("fcitx5"), const_cast<char*>("--disable=all"),
                            const_cast<char*>("--enable=numquill")};
    std::optional<fcitx::Instance> instance;
    std::optional<ModelField> field;
    static constexpr std::uint64_t kStepUs = 5000;
    std::vector<std::function<void()>> steps;
};

TEST_F(Fcitx5AddonTest, TheWordIsPreeditWithItsCompletionMarkedUntilAccepted) {
    Start(kSingleTapPlus);
    Keys("4955");
    Then([this] {
        EXPECT_TRUE(field->commits.empty());
        const fcitx::Text& preedit = field->inputPanel().clientPreedit();
        ASSERT_EQ(preedit.size(), 2U) << "the typed part, then the proposed rest";
        EXPECT_EQ(preedit.stringAt(0), "hell");
        EXPECT_EQ(preedit.stringAt(1), "o");
        EXPECT_FALSE(preedit.formatAt(0).test(fcitx::TextFormatFlag::HighLight));
        EXPECT_TRUE(preedit.formatAt(1).test(fcitx::TextFormatFlag::HighLight));
        EXPECT_EQ(preedit.cursor(), 5) << "the caret after the word";
        const auto candidates = field->inputPanel().candidateList();
        ASSERT_NE(candidates, nullptr) << "the candidates in fcitx5's own list";
        EXPECT_EQ(candidates->candidate(candidates->cursorIndex()).text().toString(), "hello");
    });
    Keys("0");
    Then([this] {
        EXPECT_EQ(field->commits, std::vector<std::string>{"hello "});
        EXPECT_EQ(Preedit(), "");
        EXPECT_EQ(field->inputPanel().candidateList(), nullptr);
    });
    Go();
}

// Backspace after a word takes the blank back through the field itself, and the word
// before the caret, read from the surrounding text, is under way again.
TEST_F(Fcitx5AddonTest, BackspaceAfterAWordResumesItThroughTheField) {
    Start(kSingleTap);
    Keys("495560");
    Then([this] {
        ASSERT_EQ(field->text, "hello ");
        EXPECT_TRUE(Press(FcitxKey_BackSpace));
    });
    Keys("-0");
    Then([this] { EXPECT_EQ(field->text, "hell "); });
    Go();
}

// The word under way when the field loses the focus ends in the text as it shows, once:
// fcitx5 commits a preedit shown in the field, the application commits it itself where
// it says so, and the engine commits a preedit shown in fcitx5's own panel.
TEST_F(Fcitx5AddonTest, AWordUnderWayAtAFocusChangeEndsInTheTextOnce) {
    struct Case {
        const char* name;
        CapabilityFlags capabilities;
        std::vector<std::string> commitsInFcitx5;
    };
    const Case cases[] = {
        {"fcitx5 commits", kPreeditInField, {"gel"}},
        {"the application commits", kPreeditInField | CapabilityFlag::ClientUnfocusCommit, {}},
        {"no preedit in the field", CapabilityFlags{CapabilityFlag::SurroundingText}, {"gel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(kSingleTap, c.capabilities);
        Keys("495");
        Then([this] { field->focusOut(); });
        Then([this, &c] {
            EXPECT_EQ(field->commits, c.commitsInFcitx5);
            field->focusIn();
        });
        Keys("0");
        Then([this, &c] {
            EXPECT_EQ(field->commits.size(), c.commitsInFcitx5.size() + 1);
            EXPECT_EQ(field->commits.back(), " ") << "a new word, nothing of the last";
        });
        Go();
        TearDown();
    }
}

TEST_F(Fcitx5AddonTest, AResetOrAKeyOfTheApplicationsCommitsTheWordFirst) {
    Start(kSingleTap);
    Keys("495");
    Then([this] { field->reset(); });
    Then([this] {
        EXPECT_EQ(field->commits, std::vector<std::string>{"gel"});
        EXPECT_EQ(Preedit(), "");
    });
    Keys("49");
    Then([this] { EXPECT_FALSE(Press(FcitxKey_x, fcitx::KeyStates())); });
    Then([this] { EXPECT_EQ(field->commits, (std::vector<std::string>{"gel", "if"})); });
    Go();
}

TEST_F(Fcitx5AddonTest, TheModeMenuPicksTheModeAndShowsIt) {
    Start(kSingleTap);
    auto& ui = instance->userInterfaceManager();
    auto* entry = ui.lookupAction("numquill-mode");
    ASSERT_NE(entry, nullptr);
    const auto actions = field->statusArea().actions(fcitx::StatusGroup::InputMethod);
    EXPECT_NE(std::find(actions.begin(), actions.end(), entry), actions.end())
        << "the modes are in the field's status area";
    EXPECT_EQ(entry->shortText(&*field), "SingleTap");

    auto* off = ui.lookupAction("numquill-mode-Off");
    ASSERT_NE(off, nullptr);
    Then([&] { off->activate(&*field); });
    Then([&] {
        EXPECT_EQ(entry->shortText(&*field), "Off");
        EXPECT_TRUE(off->isChecked(&*field));
        EXPECT_FALSE(ui.lookupAction("numquill-mode-SingleTap")->isChecked(&*field));
        EXPECT_EQ(instance->inputMethodEngine(&*field)->subModeLabel(
                      *instance->inputMethodEntry(&*field), *field),
                  "Off");
        EXPECT_FALSE(Press(FcitxKey_KP_4)) << "Off lets the keypad through";
        ui.lookupAction("numquill-mode-MultiTap")->activate(&*field);
    });
    Keys("4");
    Then([this] { EXPECT_EQ(Preedit(), "g"); });
    Go();
}

}  // namespace
}  // namespace nq
