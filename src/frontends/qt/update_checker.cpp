/*
 * Runs one version check at a time: Start sends the request, OnFinished collects the reply,
 * Evaluate judges its body, and Report shows the result and emits checked. The time limit and the
 * size limit both abort the reply, so they end in OnFinished as a failed fetch. A non-null reply
 * marks a fetch in flight and reporting marks open boxes; Start looks at both before it begins
 * another check.
 */
#include "frontends/qt/update_checker.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <string_view>
#include <utility>

#include "shell/update_verdict.h"

namespace nq {

namespace {

// A version text is a few bytes; a longer answer is not one, and is not read on.
constexpr qint64 kMaxBodyBytes = 4096;

}  // namespace

UpdateChecker::Result UpdateChecker::Evaluate(bool fetched, const QByteArray& body,
                                              const std::string& version) {
    const UpdateVerdict verdict =
        EvaluateUpdate(fetched, std::string_view(body.constData(), body.size()), version);
    // Whatever is neither Newer nor Latest counts as Failed.
    const Outcome outcome = verdict.outcome == UpdateVerdict::Outcome::Newer    ? Outcome::Newer
                            : verdict.outcome == UpdateVerdict::Outcome::Latest ? Outcome::Latest
                                                                                : Outcome::Failed;
    return {outcome, QString::fromStdString(verdict.published)};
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
        // Disconnecting comes first because abort() emits finished at once, which would run
        // OnFinished and open boxes from an object being destroyed.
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
    if (reply != nullptr) {
        // One check at a time; asking while a quiet one runs makes it speak up.
        quiet = quiet && quietly;
        return;
    }
    // By now reply is null again, so only this flag stops a second check when a box runs its own
    // event loop.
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
        // A body of 4096 bytes passes and 4097 aborts. The abort runs OnFinished before it
        // returns, so reply is null afterwards.
        if (received > kMaxBodyBytes && reply != nullptr) {
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, &UpdateChecker::OnFinished);
    // Covers the whole fetch, 10 seconds by default; progress does not restart it.
    limit.start(options.timeLimit);
}

void UpdateChecker::OnFinished() {
    limit.stop();
    QNetworkReply* finished = reply;
    // Cleared before Report, so IsChecking is already false while the boxes are open.
    reply = nullptr;
    if (finished == nullptr) {
        return;
    }
    // The reply is still emitting its signal here, so it is deleted later, which also leaves its
    // body readable below.
    finished->deleteLater();
    const bool fetched = finished->error() == QNetworkReply::NoError;
    Report(Evaluate(fetched, fetched ? finished->readAll() : QByteArray(), options.version));
}

void UpdateChecker::Report(const Result& result) {
    reporting = true;
    UpdateVerdict verdict;
    verdict.published = result.published.toStdString();
    // Sets the outcome before asking for the title and text, since both come from the same verdict
    // object.
    const auto say = [&](UpdateVerdict::Outcome outcome) {
        verdict.outcome = outcome;
        return std::pair{QString::fromStdString(verdict.Title()),
                         QString::fromStdString(verdict.Text(options.version))};
    };
    switch (result.outcome) {
        case Outcome::Failed:
            if (!quiet) {
                const auto [title, text] = say(UpdateVerdict::Outcome::Failed);
                boxes.Show(BoxPresenter::Kind::Information, title, text);
            }
            break;
        case Outcome::Latest:
            if (!quiet) {
                const auto [title, text] = say(UpdateVerdict::Outcome::Latest);
                boxes.Show(BoxPresenter::Kind::Plain, title, text);
            }
            break;
        case Outcome::Newer: {
            const auto [title, text] = say(UpdateVerdict::Outcome::Newer);
            // The check at the start comes unasked, maybe while the user types.
            if (questions.AskYesNo(title, text, YesEffect::Networked,
                                   quiet ? BoxOrigin::Unasked : BoxOrigin::Asked)) {
                open(options.webSite);
            }
            break;
        }
    }
    // Cleared before the signal, so a slot connected to checked can start the next check.
    reporting = false;
    emit checked(result);
}

}  // namespace nq
