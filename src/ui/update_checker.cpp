/*
 * Fetches a short version text from the configured address, compares it with the running version
 * and tells the user the result. Start sends the request; its finished signal runs OnFinished,
 * which passes the body through Evaluate to Report. The time limit and the size limit both end a
 * request with abort(), so they take the path of a network failure. A non-null reply marks a check
 * in progress and reporting a result still being shown, and Start begins nothing new during
 * either.
 */
#include "ui/update_checker.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <utility>

#include "ui/version.h"

namespace nq {

namespace {

// A version text is a few bytes; a longer answer is not one, and is not read on.
constexpr qint64 kMaxBodyBytes = 4096;

}  // namespace

UpdateChecker::Result UpdateChecker::Evaluate(bool fetched, const QByteArray& body,
                                              const std::string& version) {
    if (!fetched) {
        return {};
    }
    const QByteArray text = body.trimmed();
    const auto published = ParseVersion(std::string_view(text.constData(), text.size()));
    const auto running = ParseVersion(version);
    if (!published || !running) {
        return {};
    }
    // An equal or older published version counts as Latest, so a build ahead of the published one
    // is offered nothing.
    const Outcome outcome =
        CompareVersions(*published, *running) > 0 ? Outcome::Newer : Outcome::Latest;
    return {outcome, QString::fromLatin1(text)};
}

UpdateChecker::UpdateChecker(Options options, BoxPresenter& boxes, QuestionPresenter& questions,
                             UrlOpener open, QObject* parent)
    : QObject(parent),
      options(std::move(options)),
      boxes(boxes),
      questions(questions),
      open(std::move(open)) {
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, this, [this] {
        if (reply != nullptr) {
            reply->abort();  // finishes the reply as failed
        }
    });
}

UpdateChecker::~UpdateChecker() {
    if (reply != nullptr) {
        // abort() emits finished at once; without the disconnect OnFinished would run on an object
        // being destroyed and could open a box.
        reply->disconnect(this);
        reply->abort();
    }
}

void UpdateChecker::CheckForUpdates() {
    Start(false);
}

void UpdateChecker::CheckQuietly() {
    Start(true);
}

void UpdateChecker::Start(bool quietly) {
    // A quiet request never hushes a running check the user asked for: false && true stays false.
    if (reply != nullptr) {
        // One check at a time; asking while a quiet one runs makes it speak up.
        quiet = quiet && quietly;
        return;
    }
    if (reporting) {
        return;  // the answer of the last check is still on screen
    }
    quiet = quietly;
    QNetworkRequest request(options.url);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QString::fromStdString("Numquill/" + options.version));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    reply = network.get(request);
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        // received is the running total: 4096 bytes still pass, 4097 abort, and the reply then
        // finishes with an error.
        if (received > kMaxBodyBytes && reply != nullptr) {
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, &UpdateChecker::OnFinished);
    limit.start(options.timeLimit);
}

void UpdateChecker::OnFinished() {
    limit.stop();
    QNetworkReply* finished = reply;
    // From here on neither Start nor the destructor may touch this reply, which deleteLater is
    // about to free.
    reply = nullptr;
    if (finished == nullptr) {
        return;
    }
    finished->deleteLater();
    const bool fetched = finished->error() == QNetworkReply::NoError;
    Report(Evaluate(fetched, fetched ? finished->readAll() : QByteArray(), options.version));
}

void UpdateChecker::Report(const Result& result) {
    reporting = true;
    const QString version = QString::fromStdString(options.version);
    switch (result.outcome) {
        case Outcome::Failed:
            if (!quiet) {
                boxes.Show(BoxPresenter::Kind::Information, "Numquill Update",
                           "Could not connect Numquill server, try again later...");
            }
            break;
        case Outcome::Latest:
            if (!quiet) {
                boxes.Show(BoxPresenter::Kind::Plain, "Numquill", "You have the latest version");
            }
            break;
        case Outcome::Newer:
            // Asked even after a quiet check; quiet silences only the other two outcomes.
            if (questions.AskYesNo("Numquill Update Available",
                                   "There is a new version (" + result.published +
                                       "), your version is " + version +
                                       "\nDo you want to go to Numquill website to see the "
                                       "changes?")) {
                open(options.webSite);
            }
            break;
    }
    reporting = false;
    // Emitted after the flag is cleared, so a slot can start the next check straight away.
    emit checked(result);
}

}  // namespace nq
