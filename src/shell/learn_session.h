#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dictionary/dictionary.h"
#include "shell/box_rules.h"

namespace nq {

// What a learning run asks of the window it runs in.
class LearnFront {
  public:
    virtual ~LearnFront() = default;
    // A yes/no question the user's click raised; true for yes. What Yes does decides
    // the default button (BoxRules).
    virtual bool AskYesNo(const std::string& question, YesEffect yes) = 0;
    // A failure, in a sentence for the user (a box; it may end a long run the user has
    // long stopped watching, so it comes up as a box raised unasked).
    virtual void Fail(const std::string& text) = 0;
    // How far the run is: `value` of `maximum` (never 0).
    virtual void Progress(std::uintmax_t value, std::uintmax_t maximum) = 0;
    // Lets the program run between steps; false when the run is to be abandoned.
    virtual bool KeepAlive() = 0;
    // The wait cursor over the program while the run goes on.
    virtual void Busy(bool busy) = 0;
};

// The "Learn text" button of the learning dialog, once for every front end: the
// question before a new priorities database, the pasted text, then the first of the
// chosen files, written in steps with the window kept alive between them; a run that
// fails or is abandoned leaves the dictionary as it was.
class LearnSession {
  public:
    static constexpr const char* kNewDatabaseQuestion =
        "All previous priorities will be deleted (since installation)\n"
        "Are you sure ? (default priorities can still be restored)";
    static constexpr const char* kUndoQuestion =
        "The priorities the last learning run raised go back down and the words it added are "
        "removed. Undo it?";

    struct Request {
        std::string text;   // the dialog's text box
        std::string files;  // the file box: paths joined by "; ", of which the first is read
        bool startNew = false;
    };

    enum class Outcome { Declined, Finished, Stopped };

    LearnSession(Dictionary& dictionary, std::function<void()> resetPrediction)
        : dictionary(dictionary), resetPrediction(std::move(resetPrediction)) {}

    // The text the box keeps after a click on "Learn text": one space more, so that a
    // further click learns it again as a text of its own.
    static std::string TextAfterRun(const std::string& text) { return text + " "; }
    // The file that is read of the file box.
    static std::string FirstFile(const std::string& files);

    Outcome Run(const Request& request, LearnFront& front);
    // What the last run finished here did, in one sentence; empty before one.
    const std::string& Summary() const { return summary; }

    // Whether a learning run can be undone: the dictionary holds one and can be written.
    bool UndoAvailable() const;
    // "Undo last learning", after a question: the sentence of what was undone, or empty
    // when the user declined or it failed (the failure told through the front).
    std::string Undo(LearnFront& front);

  private:
    Dictionary& dictionary;
    std::function<void()> resetPrediction;
    std::string summary;
};

}  // namespace nq
