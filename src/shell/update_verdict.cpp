/*
 * Turns the fetched answer of the update check into a verdict, and the verdict into the title and
 * text of a message box. EvaluateUpdate trims the answer, parses it and the running version, and
 * compares the two; Title and Text then depend on the stored outcome.
 */
#include "shell/update_verdict.h"

#include "shell/version.h"

namespace nq {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The result is a view into the same characters, not a copy; a text of blanks only becomes empty.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

UpdateVerdict EvaluateUpdate(bool fetched, std::string_view body,
                             const std::string& runningVersion) {
    if (!fetched) {
        return {};
    }
    const std::string_view text = Trimmed(body);
    const auto published = ParseVersion(text);
    const auto running = ParseVersion(runningVersion);
    // A running version that does not parse also counts as a failed check, since there is nothing
    // to compare with.
    if (!published || !running) {
        return {};
    }
    const auto outcome = CompareVersions(*published, *running) > 0 ? UpdateVerdict::Outcome::Newer
                                                                   : UpdateVerdict::Outcome::Latest;
    // The text is copied because the view would not outlive the caller's body.
    return {outcome, std::string(text)};
}

std::string UpdateVerdict::Title() const {
    switch (outcome) {
        case Outcome::Failed:
            return "Numquill Update";
        case Outcome::Latest:
            return "Numquill";
        case Outcome::Newer:
            break;
    }
    return "Numquill Update Available";
}

std::string UpdateVerdict::Text(const std::string& runningVersion) const {
    switch (outcome) {
        case Outcome::Failed:
            return "Could not connect Numquill server, try again later...";
        case Outcome::Latest:
            return "You have the latest version";
        case Outcome::Newer:
            break;
    }
    return "There is a new version (" + published + "), your version is " + runningVersion +
           "\nDo you want to go to Numquill website to see the changes?";
}

}  // namespace nq
