#pragma once

#include <QUrl>
#include <functional>
#include <string>
#include <vector>

#include "frontends/qt/question_presenter.h"
#include "frontends/qt/ui_fixtures.h"
#include "frontends/qt/update_checker.h"
#include "frontends/qt/url_opener.h"
#include "platform/autostart.h"

namespace nq::test {

// Questions answered with a set answer, and remembered.
class AnsweringQuestions : public QuestionPresenter {
  public:
    struct Question {
        QString title;
        QString text;
        YesEffect yes = YesEffect::Harmless;
        BoxOrigin origin = BoxOrigin::Asked;
    };
    bool AskYesNo(const QString& title, const QString& text, YesEffect yes,
                  BoxOrigin origin) override {
        asked.push_back({title, text, yes, origin});
        if (whileOpen) {
            whileOpen();
        }
        return answer;
    }
    bool answer = false;
    // What the user does elsewhere while the box is open.
    std::function<void()> whileOpen;
    std::vector<Question> asked;
};

// Addresses the program would have opened; `succeed` says whether a handler took them.
struct RecordingOpener {
    UrlOpener Opener() {
        return [this](const QUrl& url) {
            opened.push_back(url);
            return succeed;
        };
    }
    bool succeed = true;
    std::vector<QUrl> opened;
};

// An autostart entry that always takes, where the entry is not what a test is about.
class NoAutostart : public Autostart {
  public:
    bool SetRunValue(const std::string&, const std::string&) override { return true; }
    bool DeleteRunValue(const std::string&) override { return true; }
};

// An update server nobody listens on, for tests the update check is not part of.
inline UpdateChecker::Options NoUpdateServer() {
    return {QUrl("http://127.0.0.1:1/setup/lastver.txt"), QUrl(), "1.0.0.1",
            std::chrono::seconds(1)};
}

}  // namespace nq::test
