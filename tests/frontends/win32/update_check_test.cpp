// The update check against a small server of the test's own on the loopback
// interface, and against an address where nothing answers: the network is never needed.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/win32/win32_api.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "frontends/win32/update_check.h"
#include "platform/win32/win32_clock.h"
#include "recording_boxes.h"

namespace nq::win32::test {
namespace {

// Answers one request on 127.0.0.1 with `body`, or holds the connection without a
// word while `silent`.
class OneShotServer {
  public:
    // Everything up to listen happens on the caller's thread, so once the constructor returns the
    // port is known and a client can connect, even if the worker has not reached accept yet.
    OneShotServer(std::string body, bool silent) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port was left at 0, which lets the system pick a free one. getsockname then reads
        // back the number it chose, for Url.
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        int size = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        listen(listener, 1);
        worker = std::thread([this, body = std::move(body), silent] {
            const SOCKET peer = accept(listener, nullptr, nullptr);
            // Reached when the destructor closes the listener before a client has come.
            if (peer == INVALID_SOCKET) {
                return;
            }
            char request[2048];
            // The request is read but not looked at: whatever path is asked for gets the same
            // body.
            recv(peer, request, sizeof request, 0);
            if (!silent) {
                const std::string reply =
                    "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n"
                    "Content-Length: " +
                    std::to_string(body.size()) + "\r\n\r\n" + body;
                send(peer, reply.data(), static_cast<int>(reply.size()), 0);
            } else {
                // The connection stays open without an answer until the destructor sets stop, so
                // the client can only end the wait by its own time limit.
                while (!stop) {
                    Sleep(20);
                }
            }
            closesocket(peer);
        });
    }
    ~OneShotServer() {
        // The order matters: stop ends the silent loop and closing the listener ends a waiting
        // accept. Joining before these two could wait forever.
        stop = true;
        closesocket(listener);
        worker.join();
        WSACleanup();
    }
    std::string Url() const {
        return "http://127.0.0.1:" + std::to_string(port) + "/setup/lastver.txt";
    }

  private:
    SOCKET listener;
    int port = 0;
    std::atomic<bool> stop{false};
    std::thread worker;
};

class UpdateCheckTest : public ::testing::Test {
  protected:
    // Runs one whole check and returns when its verdict is in. The outcome, the boxes and the
    // opened addresses stay in the fixture for the test to compare.
    void Check(const std::string& url, bool quietly, DWORD limitMs = 10000) {
        UpdateCheck check({url, "https://numquill.example.org/", "1.0.0.1", limitMs}, boxes,
                          [this](const std::string& address) { opened.push_back(address); });
        bool done = false;
        check.OnChecked([&](const UpdateVerdict& verdict) {
            outcome = verdict.outcome;
            done = true;
        });
        quietly ? check.CheckQuietly() : check.CheckForUpdates();
        EXPECT_TRUE(check.IsChecking()) << "the answer comes later";
        // At most 300 waits of 50 ms, 15 seconds in all. That is longer than the default limit of
        // 10 seconds, so a check ended by its limit still reports here.
        for (int i = 0; i < 300 && !done; ++i) {
            clock.WaitFor(50);
        }
        ASSERT_TRUE(done) << "no answer";
    }

    Win32Clock clock;
    RecordingBoxes boxes;
    std::vector<std::string> opened;
    UpdateVerdict::Outcome outcome{};
};

TEST_F(UpdateCheckTest, TheSameVersionIsTheLatest) {
    OneShotServer server("1.0.0.1", false);
    Check(server.Url(), false);
    EXPECT_EQ(outcome, UpdateVerdict::Outcome::Latest);
    EXPECT_EQ(boxes.shown, std::vector<std::string>{"Numquill: You have the latest version"});
}

TEST_F(UpdateCheckTest, ANewerVersionIsOfferedAndYesOpensTheWebSite) {
    // opened is not cleared between the rounds. The single address expected after the loop
    // therefore shows both that No opened nothing and that Yes opened the site once.
    for (const bool yes : {false, true}) {
        OneShotServer server("1.0.0.2\r\n", false);
        // This also puts answer back to false, so the answer is set afterwards.
        boxes = {};
        boxes.answer = yes;
        Check(server.Url(), true);  // offered even by the quiet check
        ASSERT_EQ(boxes.asked.size(), 1u);
        // Unasked, and No is the default: Yes goes on the network.
        EXPECT_EQ(boxes.asked[0],
                  "(unasked) [No] Numquill Update Available: There is a new version (1.0.0.2), "
                  "your version "
                  "is 1.0.0.1\nDo you want to go to Numquill website to see the changes?");
    }
    EXPECT_EQ(opened, std::vector<std::string>{"https://numquill.example.org/"});
}

TEST_F(UpdateCheckTest, NoServerAndASilentServerBothFail) {
    // Nothing is expected to listen on port 1 of the loopback interface, so the connection fails.
    const std::string refused = "http://127.0.0.1:1/setup/lastver.txt";
    Check(refused, false);
    EXPECT_EQ(outcome, UpdateVerdict::Outcome::Failed);
    EXPECT_EQ(boxes.shown, std::vector<std::string>{
                               "Numquill Update: Could not connect Numquill server, try again "
                               "later..."});

    OneShotServer silent("", true);
    Check(silent.Url(), false, 800);  // the time limit ends the wait
    EXPECT_EQ(outcome, UpdateVerdict::Outcome::Failed);
    // One box from the refused connection and one from the silent server.
    EXPECT_EQ(boxes.shown.size(), 2u);

    Check(refused, true);
    EXPECT_EQ(boxes.shown.size(), 2u) << "the quiet check says nothing of a failure";
}

}  // namespace
}  // namespace nq::win32::test
