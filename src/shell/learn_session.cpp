/*
 * Runs the learning dialog's work step by step on the shared dictionary and talks to the window
 * through LearnFront. Run asks first if priorities are to be cleared, learns the pasted text,
 * reads one file, then writes; between steps the window gets its turn and may end the run.
 * Finished runs and undos leave their sentence in `summary`.
 */
#include "shell/learn_session.h"

#include <algorithm>
#include <exception>

#include "dictionary/learning_undo.h"
#include "learning/learning_run.h"
#include "platform/path_text.h"
#include "shell/learn_form.h"

namespace nq {

namespace {

// The wait cursor for as long as it lives.
class BusyScope {
  public:
    explicit BusyScope(LearnFront& front) : front(front) { front.Busy(true); }
    // Runs on exceptions too, so the wait cursor is gone before Run's catch block shows its
    // failure box.
    ~BusyScope() { front.Busy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    LearnFront& front;
};

}  // namespace

std::string LearnSession::FirstFile(const std::string& files) {
    // Without a separator find() gives npos and the whole text is taken; "a.txt; b.txt" gives
    // "a.txt".
    return files.substr(0, files.find("; "));
}

LearnSession::Outcome LearnSession::Run(const Request& request, LearnFront& front) {
    if (request.startNew && !front.AskYesNo(kNewDatabaseQuestion, YesEffect::Destructive)) {
        return Outcome::Declined;
    }
    // KeepAlive lets other events run, which may close the dictionary, so IsOpen is asked after
    // it.
    const auto alive = [&] { return front.KeepAlive() && dictionary.IsOpen(); };
    bool finished = false;
    try {
        BusyScope busy(front);
        LearningRun run(dictionary, resetPrediction);
        if (request.startNew) {
            run.ClearPriorities();
        }
        front.Progress(0, 1);
        // Line breaks of the box end words as spaces do.
        run.LearnText(request.text);
        const std::string path = FirstFile(request.files);
        bool going = true;
        if (!path.empty()) {
            std::string error;
            if (!run.OpenFile(PathFromText(path), &error)) {
                front.Fail(error);  // the text of the box is learned all the same
            } else {
                while (going && run.ReadFileStep()) {
                    // An empty file has size 0, while the maximum must never be 0.
                    front.Progress(run.FileRead(), std::max<std::uintmax_t>(run.FileSize(), 1));
                    going = alive();
                }
            }
        }
        while (going && run.WriteStep()) {
            front.Progress(run.WordsWritten(), std::max<std::size_t>(run.WordsToWrite(), 1));
            going = alive();
        }
        // An abandoned run skips Finish and keeps the earlier summary.
        if (going) {
            run.Finish();
            finished = true;
            summary = LearnSummary(run.Learned());
        }
    } catch (const std::exception& e) {
        front.Fail(e.what());
    }
    front.Progress(finished ? 1 : 0, 1);
    return finished ? Outcome::Finished : Outcome::Stopped;
}

bool LearnSession::UndoAvailable() const {
    try {
        return dictionary.IsOpen() && !dictionary.IsReadOnly() &&
               LearningUndo(dictionary).Available();
    } catch (const std::exception&) {
        return false;  // a dictionary that cannot be read offers no undo; the next action says why
    }
}

std::string LearnSession::Undo(LearnFront& front) {
    if (!front.AskYesNo(kUndoQuestion, YesEffect::Destructive)) {
        return {};
    }
    try {
        const LearningUndo::Summary undone = LearningUndo(dictionary).Undo();
        // The prediction may still rest on words and priorities just undone; an empty function
        // must not be called.
        if (resetPrediction) {
            resetPrediction();
        }
        summary = LearningUndo::Sentence(undone);
        return summary;
    } catch (const std::exception& e) {
        front.Fail(e.what());
        return {};
    }
}

}  // namespace nq
