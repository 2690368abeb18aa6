/*
 * Fetches the version text on a detached thread and reports the verdict on the thread that owns
 * the message window. Start opens a numbered check, the thread fills a shared Answer and posts
 * that number back, and either OnAnswer or OnTimeLimit ends the check, whichever is handled first.
 * Both clear the checking flag before Report shows its box, because messages go on arriving while
 * a box is open. The flags are touched only on the window's thread and need no lock; the Answer
 * has one.
 */
#include "frontends/win32/update_check.h"

#include <winhttp.h>

#include <array>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/win32/win32_text.h"

namespace nq::win32 {

namespace {

constexpr UINT kAnswerMessage = WM_APP + 20;
constexpr UINT_PTR kLimitTimer = 1;
// A version text is a few bytes; a longer answer is not one, and is not read on.
constexpr std::size_t kMaxBodyBytes = 4096;

// A WinHTTP handle, closed when it goes.
class InternetHandle {
  public:
    explicit InternetHandle(HINTERNET handle) : handle(handle) {}
    ~InternetHandle() {
        if (handle != nullptr) {
            WinHttpCloseHandle(handle);
        }
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    HINTERNET get() const { return handle; }
    explicit operator bool() const { return handle != nullptr; }

  private:
    HINTERNET handle;
};

}  // namespace

// What the fetching thread hands back.
struct UpdateCheck::Answer {
    // Taken by the thread to write and by OnAnswer to copy. The Answer is owned jointly, so it
    // lives until the last of the two lets go.
    std::mutex lock;
    bool fetched = false;
    std::string body;
};

// Blocks until done, so it belongs on a thread of its own. After false, body may hold part of an
// answer and must not be used.
bool UpdateCheck::Fetch(const std::string& url, DWORD timeLimitMs, std::string& body) {
    const std::wstring address = Widen(url);
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    // WinHTTP copies host and path into these buffers; a part that does not fit makes the call
    // fail, and with it the fetch.
    std::array<wchar_t, 256> host{};
    std::array<wchar_t, 1024> path{};
    parts.lpszHostName = host.data();
    parts.dwHostNameLength = static_cast<DWORD>(host.size());
    parts.lpszUrlPath = path.data();
    parts.dwUrlPathLength = static_cast<DWORD>(path.size());
    if (!WinHttpCrackUrl(address.c_str(), 0, 0, &parts)) {
        return false;
    }
    const std::wstring agent = L"Numquill";
    InternetHandle session(WinHttpOpen(agent.c_str(), WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                       WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) {
        return false;
    }
    // Each stage gets a part of the limit, so that the whole stays within it.
    const int stage = static_cast<int>(timeLimitMs / 4);
    // With the default 10000 ms, resolving, connecting, sending and receiving are given 2500 ms
    // each. The window's timer ends the check however far the fetch has got.
    WinHttpSetTimeouts(session.get(), stage, stage, stage, stage);
    InternetHandle connection(WinHttpConnect(session.get(), host.data(), parts.nPort, 0));
    if (!connection) {
        return false;
    }
    // The port alone does not turn on TLS: an https address needs this flag.
    const DWORD secure = parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
    InternetHandle request(WinHttpOpenRequest(connection.get(), L"GET", path.data(), nullptr,
                                              WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                              secure | WINHTTP_FLAG_REFRESH));
    if (request) {
        WinHttpSetTimeouts(request.get(), stage, stage, stage, stage);
    }
    if (!request ||
        !WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0,
                            WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(request.get(), nullptr)) {
        return false;
    }
    DWORD status = 0;
    DWORD size = sizeof status;
    // The number flag delivers the status as a DWORD instead of text, so it can be compared with
    // 200.
    if (!WinHttpQueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size,
                             WINHTTP_NO_HEADER_INDEX) ||
        status != 200) {
        return false;
    }
    body.clear();
    std::array<char, 1024> chunk{};
    for (;;) {
        DWORD read = 0;
        if (!WinHttpReadData(request.get(), chunk.data(), static_cast<DWORD>(chunk.size()),
                             &read)) {
            return false;
        }
        // A successful read of zero bytes marks the end of the body.
        if (read == 0) {
            return true;
        }
        body.append(chunk.data(), read);
        // Tested after each append: exactly 4096 bytes still pass, and at most 4096 + 1024 = 5120
        // are ever held.
        if (body.size() > kMaxBodyBytes) {
            return false;
        }
    }
}

UpdateCheck::UpdateCheck(Options options, MessageBoxes& boxes,
                         std::function<void(const std::string&)> open)
    : options(std::move(options)),
      boxes(boxes),
      open(std::move(open)),
      window([this](UINT message, WPARAM wParam, LPARAM) {
          if (message == kAnswerMessage) {
              OnAnswer(wParam);
              return true;
          }
          if (message == WM_TIMER && wParam == kLimitTimer) {
              OnTimeLimit();
              return true;
          }
          return false;
      }) {}

UpdateCheck::~UpdateCheck() {
    // A fetch still running is not waited for; it keeps its own share of the Answer.
    KillTimer(window.Handle(), kLimitTimer);
}

void UpdateCheck::CheckForUpdates() {
    Start(false);
}

void UpdateCheck::CheckQuietly() {
    Start(true);
}

void UpdateCheck::Start(bool quietly) {
    // A check the user asked for stays loud when a quiet one is requested meanwhile: false && true
    // is false.
    if (checking) {
        // One check at a time; asking while a quiet one runs makes it speak up.
        quiet = quiet && quietly;
        return;
    }
    if (reporting) {
        return;  // the answer of the last check is still on screen
    }
    quiet = quietly;
    checking = true;
    // A new Answer for each check, so a late thread from an abandoned one writes into its own and
    // not into this.
    answer = std::make_shared<Answer>();
    const HWND target = window.Handle();
    const WPARAM check = ++generation;
    // The thread holds only what it shares with this check and the window's handle: a
    // fetch that outlives the check (or the program's window) harms nothing, and the
    // program never waits for it.
    std::thread([shared = answer, url = options.url, limit = options.timeLimitMs, target, check] {
        std::string body;
        // Fetched before the lock is taken, so OnAnswer never waits for the network.
        const bool fetched = Fetch(url, limit, body);
        {
            const std::lock_guard<std::mutex> hold(shared->lock);
            shared->fetched = fetched;
            shared->body = std::move(body);
        }
        // Posted once the Answer is complete and unlocked. If the window is gone, the post just
        // fails.
        PostMessageW(target, kAnswerMessage, check, 0);
    }).detach();
    // The answer waits in this thread's queue until Start returns, so even an instant fetch cannot
    // be handled before the timer is set.
    SetTimer(window.Handle(), kLimitTimer, options.timeLimitMs, nullptr);
}

void UpdateCheck::OnTimeLimit() {
    // The timer would fire again and again, also while the box below is open.
    KillTimer(window.Handle(), kLimitTimer);
    if (checking) {
        checking = false;
        Report(EvaluateUpdate(false, {}, options.version));
    }
}

void UpdateCheck::OnAnswer(WPARAM check) {
    // If check 1 timed out and check 2 is running, the late message carries 1, differs from
    // generation 2 and is dropped.
    if (!checking || check != generation) {
        return;  // a check given up at its time limit
    }
    KillTimer(window.Handle(), kLimitTimer);
    checking = false;
    bool fetched = false;
    std::string body;
    {
        const std::lock_guard<std::mutex> hold(answer->lock);
        fetched = answer->fetched;
        body = answer->body;
    }
    Report(EvaluateUpdate(fetched, body, options.version));
}

void UpdateCheck::Report(const UpdateVerdict& verdict) {
    // Stays set while a box is open, which makes Start turn away new requests until it is closed.
    reporting = true;
    switch (verdict.outcome) {
        case UpdateVerdict::Outcome::Failed:
            if (!quiet) {
                boxes.Show(ProgramFront::BoxKind::Information, verdict.Title(),
                           verdict.Text(options.version));
            }
            break;
        case UpdateVerdict::Outcome::Latest:
            if (!quiet) {
                boxes.Show(ProgramFront::BoxKind::Plain, verdict.Title(),
                           verdict.Text(options.version));
            }
            break;
        case UpdateVerdict::Outcome::Newer:
            // The check at the start comes unasked, maybe while the user types.
            if (boxes.AskYesNo(verdict.Title(), verdict.Text(options.version), YesEffect::Networked,
                               quiet ? BoxOrigin::Unasked : BoxOrigin::Asked) &&
                open) {
                open(options.webSite);
            }
            break;
    }
    // Cleared before the handler runs, so the handler may start another check.
    reporting = false;
    if (checked) {
        checked(verdict);
    }
}

}  // namespace nq::win32
