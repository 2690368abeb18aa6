// The system's own dialogs that the program opens: the open-file dialog of the
// learning dialog and the help's box. A timer on the test's thread answers them.
#include <gtest/gtest.h>
#include "platform/win32/win32_api.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "frontends/win32/win32_keypad_window.h"
#include "frontends/win32/win32_learn_dialog.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_text.h"
#include "support/temp_dictionary.h"

namespace nq::win32::test {
namespace {

// Waits on the thread's message loop for a dialog box of the system titled `title`,
// then answers it with `answer`; the box runs its own loop meanwhile.
class Answerer {
  public:
    Answerer(std::wstring title, std::function<void(HWND)> answer)
        : title(std::move(title)), answer(std::move(answer)) {
        current = this;
        timer = SetTimer(nullptr, 0, 50, &Answerer::Tick);
    }
    ~Answerer() {
        KillTimer(nullptr, timer);
        current = nullptr;
    }
    bool Answered() const { return answered; }

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        Answerer* self = current;
        if (self == nullptr || self->answered) {
            return;
        }
        if (HWND box = FindWindowW(L"#32770", self->title.c_str()); box != nullptr) {
            self->answered = true;
            self->answer(box);
        }
    }

    static inline Answerer* current = nullptr;
    std::wstring title;
    std::function<void(HWND)> answer;
    UINT_PTR timer = 0;
    bool answered = false;
};

TEST(SystemDialogs, TheOpenFileDialogGivesTheChosenTextFileOrNothing) {
    const nq::test::TempFolder folder;
    const std::filesystem::path text = folder.Path() / L"my words.txt";
    std::ofstream(text) << "cat";
    {
        const Answerer cancel(L"Choose A Text File to Learn",
                              [](HWND box) { PostMessageW(box, WM_COMMAND, IDCANCEL, 0); });
        EXPECT_TRUE(ChooseTextFile(nullptr, folder.Path()).empty());
        EXPECT_TRUE(cancel.Answered());
    }
    const Answerer choose(L"Choose A Text File to Learn", [](HWND box) {
        // The file name box of the explorer-style dialog (cmb13, or edt1 in old ones).
        if (!SetDlgItemTextW(box, 0x47C, L"my words.txt")) {
            SetDlgItemTextW(box, 0x480, L"my words.txt");
        }
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
    const std::filesystem::path chosen = ChooseTextFile(nullptr, folder.Path());
    EXPECT_TRUE(choose.Answered());
    std::error_code ec;
    EXPECT_TRUE(std::filesystem::equivalent(chosen, text, ec)) << chosen.string();
}

TEST(SystemDialogs, AHelpFileThatCannotBeOpenedIsSaid) {
    Win32Clock clock;
    Win32KeypadWindow window(clock, {});
    window.SetHelpFile(L"C:\\no such folder\\help.htm");
    std::wstring said;
    const Answerer box(L"Numquill - Help", [&](HWND dialog) {
        std::wstring text(512, L'\0');
        text.resize(static_cast<std::size_t>(
            GetDlgItemTextW(dialog, 0xFFFF, text.data(), static_cast<int>(text.size()))));
        said = text;
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    window.ShowHelp(true);
    ASSERT_TRUE(box.Answered());
    EXPECT_EQ(Narrow(said),
              "Could not open the help file, please open it through the Numquill shortcuts group");
}

}  // namespace
}  // namespace nq::win32::test
