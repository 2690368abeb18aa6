// The update check against a small HTTP server on 127.0.0.1 run by the test.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>
#include <optional>

#include "frontends/qt/dialog_actions.h"
#include "frontends/qt/dialogs_fixtures.h"
#include "frontends/qt/update_checker.h"

namespace nq::test {
namespace {

using Outcome = UpdateChecker::Outcome;

// Answers every request with one status and body, or holds the connection and never
// answers.
class VersionServer {
  public:
    VersionServer(QByteArray body, int status = 200, bool answers = true)
        : body(std::move(body)), status(status), answers(answers) {
        QObject::connect(&server, &QTcpServer::newConnection, [this] { Accept(); });
        // Port 0 lets the system pick a free port, which Url() then reads back, so tests running
        // side by side do not collide.
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    }

    QUrl Url() const {
        return QUrl(QString("http://127.0.0.1:%1/setup/lastver.txt").arg(server.serverPort()));
    }
    int requests = 0;

  private:
    void Accept() {
        // One newConnection signal may stand for several waiting connections, so the loop takes
        // them until none is left.
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            // The socket is also the context of the connection, so the lambda is disconnected when
            // the socket is destroyed.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                received += socket->readAll();
                // A request may arrive in pieces. The blank line ends its headers, and until then
                // the bytes are only collected.
                if (!received.contains("\r\n\r\n")) {
                    return;
                }
                // Counted before the silent case returns, so a server that does not answer still
                // shows that it was asked.
                ++requests;
                received.clear();
                if (!answers) {
                    return;
                }
                socket->write("HTTP/1.1 " + QByteArray::number(status) +
                              " Answer\r\nContent-Type: text/plain\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" +
                              body);
                // Closes only after the pending bytes are written, so the answer is not cut short.
                socket->disconnectFromHost();
            });
        }
    }

    QTcpServer server;
    QByteArray body;
    QByteArray received;
    int status;
    bool answers;
};

// One checker with everything it talks to. The checker comes last and is therefore destroyed
// first, while the recorders it was given still exist. The lambdas hold addresses into this
// object, so it must not be moved.
struct Check {
    RecordingBoxes boxes;
    AnsweringQuestions questions;
    RecordingOpener opener;
    std::optional<UpdateChecker::Result> result;
    std::unique_ptr<UpdateChecker> checker;

    Check(const QUrl& url, std::string version = "1.0.0.1",
          std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        checker = std::make_unique<UpdateChecker>(
            UpdateChecker::Options{url, QUrl("https://numquill.example.org/"), std::move(version),
                                   limit},
            boxes, questions, opener.Opener());
        QObject::connect(checker.get(), &UpdateChecker::checked,
                         [this](const UpdateChecker::Result& r) { result = r; });
    }

    // Runs one check and waits for its outcome with the event loop running.
    Outcome Run(bool quietly = false) {
        // `result` is not cleared here, so a Check is good for one Run: a second would find the
        // old result and return without waiting.
        quietly ? checker->CheckQuietly() : checker->CheckForUpdates();
        EXPECT_TRUE(checker->IsChecking());  // the fetch runs in the background
        EXPECT_TRUE(WaitUntil([this] { return result.has_value(); }, 8000));
        // Failed is only a filler when no result came; the expectation above has then already
        // failed the test.
        return result ? result->outcome : Outcome::Failed;
    }
};

const QString kFailedTitle = "Numquill Update";
const QString kFailedText = "Could not connect Numquill server, try again later...";

// `body` and `status` are what the server replies, `running` is the version the program claims to
// be, and `name` becomes part of the test's name.
struct ServerCase {
    const char* name;
    QByteArray body;
    int status;
    std::string running;
    Outcome expected;
};

class UpdateCheckAgainstServer : public ::testing::TestWithParam<ServerCase> {};

TEST_P(UpdateCheckAgainstServer, GivesTheOutcomeAndItsBox) {
    const ServerCase& c = GetParam();
    VersionServer server(c.body, c.status);
    Check check(server.Url(), c.running);
    check.questions.answer = false;

    EXPECT_EQ(check.Run(), c.expected);
    EXPECT_EQ(server.requests, 1);
    // An outcome speaks either through one box or through one question, so each branch also checks
    // that the other list is empty.
    switch (c.expected) {
        case Outcome::Latest:
            ASSERT_EQ(check.boxes.shown.size(), 1u);
            EXPECT_EQ(check.boxes.shown[0].title, "Numquill");
            EXPECT_EQ(check.boxes.shown[0].text, "You have the latest version");
            EXPECT_TRUE(check.questions.asked.empty());
            break;
        case Outcome::Newer:
            EXPECT_TRUE(check.boxes.shown.empty());
            ASSERT_EQ(check.questions.asked.size(), 1u);
            EXPECT_EQ(check.questions.asked[0].title, "Numquill Update Available");
            // Yes goes on the network: never the default button.
            EXPECT_EQ(check.questions.asked[0].yes, YesEffect::Networked);
            EXPECT_EQ(
                check.questions.asked[0].text,
                QString("There is a new version (%1), your version is %2\nDo you want to "
                        "go to Numquill website to see the changes?")
                    .arg(QString::fromLatin1(c.body.trimmed()), QString::fromStdString(c.running)));
            EXPECT_TRUE(check.opener.opened.empty());  // answered No
            break;
        case Outcome::Failed:
            ASSERT_EQ(check.boxes.shown.size(), 1u);
            // A check that fails is news and not an error of the program, so the box is of the
            // information kind.
            EXPECT_EQ(check.boxes.shown[0].kind, BoxPresenter::Kind::Information);
            EXPECT_EQ(check.boxes.shown[0].title, kFailedTitle);
            EXPECT_EQ(check.boxes.shown[0].text, kFailedText);
            EXPECT_TRUE(check.questions.asked.empty());
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, UpdateCheckAgainstServer,
    ::testing::Values(
        ServerCase{"SameVersion", "1.0.0.1", 200, "1.0.0.1", Outcome::Latest},
        ServerCase{"Newer", "1.0.0.2", 200, "1.0.0.1", Outcome::Newer},
        ServerCase{"OlderOnServer", "1.0.0.0", 200, "1.0.0.1", Outcome::Latest},
        ServerCase{"TrailingLineBreak", "1.0.0.1\r\n", 200, "1.0.0.1", Outcome::Latest},
        ServerCase{"NewerWithLineBreak", "1.0.0.2\n", 200, "1.0.0.1", Outcome::Newer},
        ServerCase{"TenAfterNine", "1.10.0.1", 200, "1.9.0.1", Outcome::Newer},
        ServerCase{"NineBeforeTen", "1.9.0.1", 200, "1.10.0.1", Outcome::Latest},
        ServerCase{"EmptyBody", "", 200, "1.0.0.1", Outcome::Failed},
        ServerCase{"NotAVersion", "<html>Moved</html>", 200, "1.0.0.1", Outcome::Failed},
        ServerCase{"NotFound", "1.0.0.2", 404, "1.0.0.1", Outcome::Failed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateCheck, YesOpensTheWebSite) {
    VersionServer server("1.0.0.2");
    Check check(server.Url());
    check.questions.answer = true;
    EXPECT_EQ(check.Run(), Outcome::Newer);
    ASSERT_EQ(check.opener.opened.size(), 1u);
    EXPECT_EQ(check.opener.opened[0], QUrl("https://numquill.example.org/"));
}

TEST(UpdateCheck, ServerDownIsAFailedCheck) {
    QUrl url;
    {
        // Lives just long enough to learn a port that was free. Once it is gone, a connection
        // there finds no listener.
        VersionServer gone("1.0.0.2");
        url = gone.Url();
    }  // nobody listens on the port any more
    Check check(url);
    EXPECT_EQ(check.Run(), Outcome::Failed);
    ASSERT_EQ(check.boxes.shown.size(), 1u);
    EXPECT_EQ(check.boxes.shown[0].text, kFailedText);
}

TEST(UpdateCheck, AServerThatNeverAnswersFailsAtTheTimeLimit) {
    VersionServer silent("1.0.0.2", 200, false);
    Check check(silent.Url(), "1.0.0.1", std::chrono::milliseconds(300));
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(check.Run(), Outcome::Failed);
    // The limit is 300 ms; the bound is 250 because a timer may fire slightly early. A check that
    // failed at once would not reach it.
    EXPECT_GE(waited.elapsed(), 250);
    EXPECT_EQ(silent.requests, 1);
    ASSERT_EQ(check.boxes.shown.size(), 1u);
    EXPECT_EQ(check.boxes.shown[0].title, kFailedTitle);
    EXPECT_FALSE(check.checker->IsChecking());
}

TEST(UpdateCheck, QuietCheckSpeaksOnlyOfANewerVersion) {
    // The first body gives Latest and the second, empty, gives Failed. A check that nobody asked
    // for keeps quiet about both.
    for (const QByteArray& body : {QByteArray("1.0.0.1"), QByteArray("")}) {
        VersionServer server(body);
        Check check(server.Url());
        check.Run(true);
        EXPECT_TRUE(check.boxes.shown.empty()) << body.constData();
        EXPECT_TRUE(check.questions.asked.empty()) << body.constData();
    }
    VersionServer newer("1.0.0.2");
    Check check(newer.Url());
    check.questions.answer = true;
    EXPECT_EQ(check.Run(true), Outcome::Newer);
    EXPECT_EQ(check.questions.asked.size(), 1u);
    EXPECT_EQ(check.opener.opened.size(), 1u);
}

TEST(UpdateCheck, AskingDuringAQuietCheckMakesItSpeakUp) {
    VersionServer server("1.0.0.1");
    Check check(server.Url());
    check.checker->CheckQuietly();
    // No events are handled between the two calls, so the first fetch is still under way. One
    // request and one box show that the second call only changed how the result is told.
    check.checker->CheckForUpdates();  // joins the running check
    ASSERT_TRUE(WaitUntil([&] { return check.result.has_value(); }));
    EXPECT_EQ(server.requests, 1);
    ASSERT_EQ(check.boxes.shown.size(), 1u);
    EXPECT_EQ(check.boxes.shown[0].text, "You have the latest version");
}

TEST(UpdateCheck, AskingAgainWhileTheAnswerIsShownStartsNoSecondCheck) {
    VersionServer server("1.0.0.2");
    Check check(server.Url());
    // Runs inside AskYesNo, when the answer has arrived but its question is still open. A check
    // started here would lead to a second request and a second question.
    check.questions.whileOpen = [&] { check.checker->CheckForUpdates(); };
    EXPECT_EQ(check.Run(), Outcome::Newer);
    EXPECT_FALSE(check.checker->IsChecking());
    EXPECT_EQ(server.requests, 1);
    EXPECT_EQ(check.questions.asked.size(), 1u);
}

TEST(UpdateCheck, StartupChecksOnceWhenAskedTo) {
    // The value serves twice, as the setting and as the number of requests expected.
    for (const int checkUpdates : {0, 1}) {
        VersionServer server("1.0.0.2");
        RecordingBoxes boxes;
        AnsweringQuestions questions;
        RecordingOpener opener;
        Settings settings{225, 1, checkUpdates, 0, 0, 1, 0, 0};
        NoAutostart autostart;
        DialogActions actions(boxes, questions, opener.Opener(),
                              {server.Url(), QUrl(), "1.0.0.1", std::chrono::seconds(5)}, {});
        actions.Attach({settings, "", autostart, "", {}, {}, {}, {}, {}, {}, {}});
        actions.AfterStartup(std::chrono::milliseconds(10));
        // With the setting at 0 this waits out its whole time, which gives an unwanted check the
        // chance to show itself.
        const bool asked = WaitUntil([&] { return !questions.asked.empty(); }, 300);
        EXPECT_EQ(asked, checkUpdates == 1);
        EXPECT_EQ(server.requests, checkUpdates);
    }
}

}  // namespace
}  // namespace nq::test
