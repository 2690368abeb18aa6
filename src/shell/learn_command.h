#pragma once

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace nq {

// `numquill --learn FILE|FOLDER|-...` and `numquill --undo-learning`: learning from the
// user's files without a display, while another copy of Numquill may run (the dictionary
// file is shared through SQLite's locks), and giving the last learning run back. A folder
// is learned with every regular file under it; `-` is the standard input. The run is one
// transaction, as in the learning window, and ends with the same summary on `out`; a
// failure is a sentence on `err` and status 1, with nothing learned.
struct LearnCommand {
    std::filesystem::path dictionaryFile;
    std::filesystem::path factoryFile;

    // `progress`: a line on `err` that tells how far the run is (`err` is a terminal).
    int Learn(const std::vector<std::string>& inputs, std::istream& in, std::ostream& out,
              std::ostream& err, bool progress) const;
    int Undo(std::ostream& out, std::ostream& err) const;
};

// The files to learn for the inputs of the command line: each file as named, each folder's
// regular files (in every folder under it, in name order), "-" kept as it is. A name
// that is missing or neither a regular file nor a folder gives a sentence in *error and
// no files.
std::vector<std::filesystem::path> FilesToLearn(const std::vector<std::string>& inputs,
                                                std::string* error);

}  // namespace nq
