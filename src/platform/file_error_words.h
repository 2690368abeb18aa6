#pragma once

#include <string>

namespace nq {

// What a failed file operation's error number means, in the user's words, as the end of a
// sentence: "the disk is full", "the folder is read-only for you", "it does not exist".
// The system's own text for the errors without words of ours.
std::string FileErrorWords(int error);

}  // namespace nq
