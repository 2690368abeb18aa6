#pragma once

#include "platform/win32/win32_api.h"

#include <functional>
#include <memory>
#include <string>

#include "frontends/win32/message_boxes.h"
#include "platform/win32/win32_message_window.h"
#include "shell/update_verdict.h"

namespace nq::win32 {

// Asks the update server for the newest published version (WinHTTP) and compares it
// with the running one. The fetch runs on a thread of its own with a time limit, so
// that the keys, the timers and the tray keep working meanwhile; the boxes come on
// the program's thread when the answer does, or when the time limit has passed.
class UpdateCheck {
  public:
    struct Options {
        std::string url;      // the version text: updateCheckUrl
        std::string webSite;  // offered when a newer version exists: webSiteUrl
        std::string version;  // the running version: GetVer()
        DWORD timeLimitMs = 10000;
    };

    // `open` opens an address in the user's browser.
    UpdateCheck(Options options, MessageBoxes& boxes, std::function<void(const std::string&)> open);
    ~UpdateCheck();
    UpdateCheck(const UpdateCheck&) = delete;
    UpdateCheck& operator=(const UpdateCheck&) = delete;

    // "Check for Updates": every outcome ends in a box.
    void CheckForUpdates();
    // The check at startup: a box only when a newer version exists.
    void CheckQuietly();
    bool IsChecking() const { return checking; }

    // Runs after the boxes of each check are closed.
    void OnChecked(std::function<void(const UpdateVerdict&)> handler) {
        checked = std::move(handler);
    }

    // One GET of `url` within `timeLimitMs`: true with the body when the server
    // answered 200 with a short text.
    static bool Fetch(const std::string& url, DWORD timeLimitMs, std::string& body);

  private:
    struct Answer;
    void Start(bool quietly);
    void OnAnswer(WPARAM check);
    void OnTimeLimit();
    void Report(const UpdateVerdict& verdict);

    Options options;
    MessageBoxes& boxes;
    std::function<void(const std::string&)> open;
    std::function<void(const UpdateVerdict&)> checked;
    MessageWindow window;
    std::shared_ptr<Answer> answer;
    // Which check the answer that comes belongs to: one given up is not reported.
    WPARAM generation = 0;
    bool checking = false;
    bool quiet = false;
    bool reporting = false;
};

}  // namespace nq::win32
