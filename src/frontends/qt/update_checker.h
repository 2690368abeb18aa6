#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <string>

#include "frontends/qt/box_presenter.h"
#include "frontends/qt/question_presenter.h"
#include "frontends/qt/url_opener.h"

namespace nq {

// Asks the update server for the newest published version and compares it with the
// running one. The fetch runs in the background with a time limit, so the keys, the
// timers and the tray keep working meanwhile; the boxes come when the answer does.
class UpdateChecker : public QObject {
    Q_OBJECT
  public:
    enum class Outcome { Failed, Latest, Newer };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString published;  // the server's version text, trimmed; empty when it failed
    };
    struct Options {
        QUrl url;             // the version text: updateCheckUrl
        QUrl webSite;         // offered when a newer version exists: webSiteUrl
        std::string version;  // the running version: GetVer()
        std::chrono::milliseconds timeLimit{10000};
    };

    // The server's text stands for a version only when, trimmed, it is dotted numbers;
    // anything else (nothing, an error page) is a failed check.
    static Result Evaluate(bool fetched, const QByteArray& body, const std::string& version);

    UpdateChecker(Options options, BoxPresenter& boxes, QuestionPresenter& questions,
                  UrlOpener open, QObject* parent = nullptr);
    ~UpdateChecker() override;

    // "Check for Updates": every outcome ends in a box.
    void CheckForUpdates();
    // The check at startup: a box only when a newer version exists.
    void CheckQuietly();
    bool IsChecking() const { return reply != nullptr; }

  signals:
    // After the boxes of a check, if any, are closed.
    void checked(nq::UpdateChecker::Result result);

  private:
    void Start(bool quietly);
    void OnFinished();
    void Report(const Result& result);

    Options options;
    BoxPresenter& boxes;
    QuestionPresenter& questions;
    UrlOpener open;
    QNetworkAccessManager network;
    QPointer<QNetworkReply> reply;
    QTimer limit;
    bool quiet = false;
    // True while the boxes of a check are open.
    bool reporting = false;
};

}  // namespace nq
