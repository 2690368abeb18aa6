/*
 * Builds the Words window on the first request and reuses it afterwards, searching again each time
 * so that its rows are current.
 */
#include "frontends/qt/words_host.h"

namespace nq {

WordsHost::WordsHost(NumquillApp& program, BoxPresenter& boxes, QuestionPresenter* questions)
    : program(program), boxes(boxes), questions(questions) {
    trayItem =
        QObject::connect(&program.Form().Tray(), &SysTray::wordsRequested, [this] { Show(); });
}

WordsHost::~WordsHost() {
    // The tray connection names no receiver object that would end it, so without this cut a later
    // click would run the lambda on a destroyed host.
    QObject::disconnect(trayItem);
}

void WordsHost::Show() {
    if (!window) {
        Core& core = program.TheCore();
        window = std::make_unique<WordsWindow>(
            core.Words(), [&core] { core.ResetPrediction(); }, boxes);
        if (questions != nullptr) {
            window->SetAsker([this](const QString& question, YesEffect yes) {
                return questions->AskYesNo("Import words", question, yes, BoxOrigin::Asked);
            });
        }
    } else {
        window->SearchNow();  // typing may have added or raised words meanwhile
    }
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace nq
