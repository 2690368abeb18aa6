#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUrl>
#include <functional>
#include <vector>

#include "ui/box_presenter.h"
#include "ui/question_presenter.h"
#include "ui/url_opener.h"

namespace nq::test {

// Boxes the program would have shown, without a nested loop waiting for a click.
class RecordingBoxes : public BoxPresenter {
  public:
    struct Box {
        Kind kind;
        QString title;
        QString text;
    };
    void Show(Kind kind, const QString& title, const QString& text) override {
        shown.push_back({kind, title, text});
    }
    std::vector<Box> shown;
};

// Questions answered with a set answer, and remembered.
class AnsweringQuestions : public QuestionPresenter {
  public:
    struct Question {
        QString title;
        QString text;
    };
    bool AskYesNo(const QString& title, const QString& text) override {
        asked.push_back({title, text});
        return answer;
    }
    bool answer = false;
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

// Lets the Qt event loop run until the condition holds or the time is up.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeoutMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

}  // namespace nq::test
