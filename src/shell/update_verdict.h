#pragma once

#include <string>
#include <string_view>

namespace nq {

// What the update check found, and what the user is told about it.
struct UpdateVerdict {
    enum class Outcome { Failed, Latest, Newer };
    Outcome outcome = Outcome::Failed;
    std::string published;  // the server's version text, trimmed; empty when it failed

    // The box that reports it: the question box for a newer version, else a box with OK.
    std::string Title() const;
    std::string Text(const std::string& runningVersion) const;
};

// The server's answer stands for a version only when, trimmed of blanks and line
// breaks, it is dotted numbers; anything else (nothing, an error page) is a failed
// check. Versions compare number by number, so that 1.10.0.1 is newer than 1.9.0.1.
UpdateVerdict EvaluateUpdate(bool fetched, std::string_view body,
                             const std::string& runningVersion);

}  // namespace nq
