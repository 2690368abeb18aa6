/*
 * Learns words from files or the standard input into the user's dictionary, or takes the last
 * learning back, and answers with a sentence and an exit status. Learn turns the inputs into a
 * flat list of files, opens the dictionary, adds up the sizes for the percentage, then drives one
 * LearningRun through reading, writing and Finish. A DictionaryError thrown once the run has begun
 * ends in one catch block, which gives status 1. Undo shares the opening step and handles failure
 * in the same way.
 */
#include "shell/learn_command.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <system_error>

#include "dictionary/dictionary.h"
#include "dictionary/dictionary_error.h"
#include "dictionary/dictionary_file.h"
#include "dictionary/learning_undo.h"
#include "dictionary/words_import.h"
#include "learning/learning_run.h"
#include "shell/learn_form.h"

namespace nq {

namespace {

namespace fs = std::filesystem;

// A running copy holds the file only for the moment of a write: worth a few seconds.
constexpr int kBusyTimeoutMs = 5000;
constexpr std::size_t kStdinBlock = 1 << 20;

// Opens the user's dictionary for writing; a sentence on `err` when it cannot be.
bool OpenForWriting(const LearnCommand& command, Dictionary& dictionary, std::ostream& err,
                    const char* nothing) {
    const DictionaryFile::Outcome opened =
        DictionaryFile(command.dictionaryFile, command.factoryFile).Open(dictionary);
    // An opening can succeed on a file other than the one asked for, such as the factory
    // dictionary, so the path and write access are checked too; otherwise the words would go into
    // the wrong file.
    if (!opened.opened || dictionary.File() != command.dictionaryFile || dictionary.IsReadOnly()) {
        err << "numquill: "
            << (opened.message.empty() ? "The dictionary " + command.dictionaryFile.string() +
                                             " could not be opened for writing."
                                       : opened.message)
            << ' ' << nothing << '\n';
        return false;
    }
    // A message can come with a successful opening as well; it is told, and the command goes on.
    if (!opened.message.empty()) {
        err << "numquill: " << opened.message << '\n';
    }
    dictionary.SetBusyTimeout(kBusyTimeoutMs);
    return true;
}

// The progress line, written over itself.
class Progress {
  public:
    Progress(std::ostream& err, bool shown) : err(err), shown(shown) {}
    void Show(const std::string& text) {
        // A step that leaves the text unchanged writes nothing, so the terminal is not flushed on
        // every step.
        if (!shown || text == last) {
            return;
        }
        // Spaces cover what a longer text before left behind: 30 characters after 34 get 4 spaces.
        const std::size_t width = std::max(text.size(), last.size());
        err << '\r' << text << std::string(width - text.size(), ' ') << std::flush;
        last = text;
    }
    void Clear() {
        if (shown && !last.empty()) {
            err << '\r' << std::string(last.size(), ' ') << '\r' << std::flush;
            last.clear();
        }
    }

  private:
    std::ostream& err;
    bool shown;
    std::string last;
};

std::string Megabytes(std::uintmax_t bytes) {
    // Adding half of 2^20 before the shift rounds to the nearest tenth: 1,572,864 bytes give 15
    // tenths, shown as "1.5 MB".
    const std::uintmax_t tenths = (bytes * 10 + (1 << 19)) >> 20;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " MB";
}

std::string Percent(std::uintmax_t done, std::uintmax_t total) {
    // A total of 0 must not be divided by, and the cap holds when more is read than was added up
    // beforehand, as when a file grows.
    return std::to_string(total == 0 ? 100 : std::min<std::uintmax_t>(done * 100 / total, 100)) +
           "%";
}

}  // namespace

// The first bad input drops the whole list, so a run never covers just a part of what was named.
// An empty result with *error untouched means that the inputs held no file, as with an empty
// folder.
std::vector<fs::path> FilesToLearn(const std::vector<std::string>& inputs, std::string* error) {
    std::vector<fs::path> files;
    for (const std::string& input : inputs) {
        if (input == "-") {
            files.emplace_back(input);
            continue;
        }
        const fs::path path(input);
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        if (fs::is_regular_file(status)) {
            files.push_back(path);
        } else if (fs::is_directory(status)) {
            std::vector<fs::path> found;
            for (fs::recursive_directory_iterator
                     it(path, fs::directory_options::skip_permission_denied, ec),
                 end;
                 !ec && it != end; it.increment(ec)) {
                // The walk has its own error code in `ec`, which ends the loop; an entry whose
                // type cannot be read is merely left out.
                std::error_code typeError;
                if (it->is_regular_file(typeError)) {
                    found.push_back(it->path());
                }
            }
            if (ec) {
                *error =
                    "The folder " + path.string() + " could not be read: " + ec.message() + ".";
                return {};
            }
            // Directory iteration has no fixed order. Sorting each folder by itself keeps the
            // inputs in the order they were given.
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else {
            *error = ec || !fs::exists(status) ? path.string() + " does not exist."
                                               : path.string() + " is neither a file nor a folder.";
            return {};
        }
    }
    return files;
}

int LearnCommand::Learn(const std::vector<std::string>& inputs, std::istream& in, std::ostream& out,
                        std::ostream& err, bool progress) const {
    constexpr const char* kNothing = "Nothing was learned.";
    std::string why;
    const std::vector<fs::path> files = FilesToLearn(inputs, &why);
    if (files.empty()) {
        err << "numquill: " << (why.empty() ? "There is no file to learn." : why) << ' ' << kNothing
            << '\n';
        return 1;
    }
    Dictionary dictionary;
    if (!OpenForWriting(*this, dictionary, err, kNothing)) {
        return 1;
    }
    std::uintmax_t total = 0;
    for (const fs::path& file : files) {
        std::error_code ec;
        // The length of the standard input is not known beforehand, and an unreadable size is no
        // reason to stop here; both count as 0.
        const auto size = file == "-" ? 0 : fs::file_size(file, ec);
        total += ec ? 0 : size;
    }
    Progress line(err, progress);
    try {
        LearningRun run(dictionary, {});
        std::uintmax_t before = 0;  // bytes of the files done
        for (const fs::path& file : files) {
            if (file == "-") {
                std::string text;
                std::string block(kStdinBlock, '\0');
                // The last, short block makes read() fail although bytes arrived; gcount() keeps
                // that tail, and the next read yields 0 and ends the loop.
                while (in.read(block.data(), static_cast<std::streamsize>(block.size())) ||
                       in.gcount() > 0) {
                    text.append(block.data(), static_cast<std::size_t>(in.gcount()));
                    line.Show("Learning: " + Megabytes(text.size()) + " read from the input");
                }
                if (in.bad()) {
                    throw DictionaryError("The standard input could not be read to its end.");
                }
                // The blocks are joined before they are learned, so a word that crosses a block's
                // edge stays whole.
                run.LearnText(text);
                continue;
            }
            if (!run.OpenFile(file, &why)) {
                throw DictionaryError(why);
            }
            while (run.ReadFileStep()) {
                line.Show("Learning: " + Percent(before + run.FileRead(), total) + " of " +
                          Megabytes(total) + " read");
            }
            // The percentage runs over all files: with files of 300 and 100 bytes, 50 bytes into
            // the second is 350 of 400, shown as 87%.
            before += run.FileSize();
        }
        while (run.WriteStep()) {
            line.Show("Learning: " + WithThousands(static_cast<std::int64_t>(run.WordsWritten())) +
                      " of " + WithThousands(static_cast<std::int64_t>(run.WordsToWrite())) +
                      " words and pairs written");
        }
        // Reached only after the last write step. A throw before it destroys the unfinished run
        // before the catch block reports that nothing was learned.
        run.Finish();
        line.Clear();
        out << LearnSummary(run.Learned()) << '\n';
    } catch (const DictionaryError& e) {
        line.Clear();
        err << "numquill: " << e.what();
        if (e.IsBusy()) {
            err << " The dictionary is busy (Numquill may be in the middle of a word); try again.";
        }
        err << ' ' << kNothing << '\n';
        return 1;
    }
    return 0;
}

int LearnCommand::Undo(std::ostream& out, std::ostream& err) const {
    constexpr const char* kNothing = "Nothing was undone.";
    Dictionary dictionary;
    if (!OpenForWriting(*this, dictionary, err, kNothing)) {
        return 1;
    }
    try {
        // The undo is done before anything is printed, so a failure leaves `out` without a
        // sentence.
        out << LearningUndo::Sentence(LearningUndo(dictionary).Undo()) << '\n';
    } catch (const DictionaryError& e) {
        err << "numquill: " << e.what() << ' ' << kNothing << '\n';
        return 1;
    }
    return 0;
}

}  // namespace nq
