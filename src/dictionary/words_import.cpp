/*
 * Takes a words file into the dictionary line by line and tells what became of it.
 * ImportWordsFromFile turns away what is not a plain file and hands the open stream to
 * ImportWords, which checks the header, opens the transaction and passes each sound line to
 * MergeLine, or from there to MergePair. These two return a reason as text when a line cannot be
 * taken, which ends up in ImportSummary while the loop goes on. A DictionaryError, in contrast,
 * leaves the loop before Commit and ends the whole import.
 */
#include "dictionary/words_import.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "dictionary/dictionary_error.h"
#include "dictionary/dictionary_transaction.h"
#include "dictionary/new_word.h"
#include "dictionary/words_file_reader.h"
#include "platform/file_error_words.h"

namespace nq {

namespace {

// A long file is merged far faster with the order indexes built once at the end, as
// learning does (inside the same transaction, so a failure brings them back).
constexpr std::int64_t kLinesBeforeDroppingIndexes = 5000;

// Only a count of exactly 1 takes the singular: 1 gives "1 word", 0 gives "0 words", 1204 gives
// "1,204 words".
std::string Counted(std::int64_t count, const char* one, const char* many) {
    return WithThousands(count) + " " + (count == 1 ? one : many);
}

// Merges one sound pair line: empty text, or why it could not be taken.
std::string MergePair(Dictionary& dictionary, const WordsFileReader::Line& line,
                      ImportSummary& summary) {
    // Asked before any write, so a dictionary without pairs skips these lines with a reason and
    // still gets the words.
    if (!dictionary.HasPairs()) {
        return "is a word pair, which this dictionary cannot hold";
    }
    // With 10 in the dictionary and 3 in the file, restoring sets 3 while merging keeps 10.
    const bool written = summary.replaced
                             ? dictionary.SetPairCount(line.word, line.next, line.priority)
                             : dictionary.RaisePairTo(line.word, line.next, line.priority);
    // Pairs stand after the words in the file, so a pair may name words that earlier lines have
    // just added.
    if (!written) {
        return "is a pair of words the dictionary does not hold";
    }
    ++summary.pairs;
    return {};
}

// Merges one sound line: empty text, or why the word could not be taken.
std::string MergeLine(Dictionary& dictionary, const WordsFileReader::Line& line,
                      ImportSummary& summary) {
    if (line.isPair) {
        return MergePair(dictionary, line, summary);
    }
    // A word there already is merged as it is: the factory's punctuation marks, say, which
    // could not be added anew.
    auto found = dictionary.FindWord(line.word);
    bool isNew = false;
    if (!found) {
        // The check returns its own form of the word, which may be held already though the line's
        // spelling was not found. From here on that form is the one used.
        const NewWord checked = CheckNewWord(dictionary, line.word);
        if (checked.verdict == NewWord::Verdict::kExists) {
            found = dictionary.FindWord(checked.word);
        } else if (checked.verdict == NewWord::Verdict::kValid) {
            // The new row is looked up again because the steps below need its rowid and its
            // blocked state.
            dictionary.InsertWord(checked.word, checked.key, line.priority, 0);
            found = dictionary.FindWord(checked.word);
            isNew = true;
        }
        // Returning before the counters are touched makes such a line count as skipped only.
        if (!found) {
            return "is not a word Numquill can type";
        }
    }
    if (summary.replaced) {
        dictionary.SetPriority(found->rowid, line.priority);
    } else if (!isNew) {
        // A new word needs no raising, as it was inserted with the file's priority.
        dictionary.RaisePriorityTo(found->rowid, line.priority);
    }
    // Counted before the blocking step: a word whose priority went in but which cannot be blocked
    // counts as merged, and its returned reason makes the line count as skipped too.
    ++summary.merged;
    summary.added += isNew ? 1 : 0;
    const bool blocked = line.state == WordState::kBlocked;
    if (blocked && !found->blocked) {
        if (!dictionary.CanBlock()) {
            return summary.replaced
                       ? "was restored but not blocked: this dictionary cannot block words"
                       : "was merged but not blocked: this dictionary cannot block words";
        }
        dictionary.SetBlocked(found->rowid, true);
    } else if (summary.replaced && !blocked && found->blocked) {
        dictionary.SetBlocked(found->rowid, false);  // the file has it offered
    }
    return {};
}

}  // namespace

// Commas go in from the right, so the positions still to come do not shift: 1234567 has 7 digits,
// gets one at 4 and one at 1, and becomes "1,234,567". The position is signed because it runs
// below zero, here to -2, to end the loop.
std::string WithThousands(std::int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return value < 0 ? "-" + digits : digits;
}

// Every skipped line is counted but only the first kNamedProblems keep their text, so a long file
// of bad lines does not fill memory.
void ImportSummary::Skip(std::int64_t line, const std::string& why) {
    ++skipped;
    if (problems.size() < kNamedProblems) {
        problems.push_back("line " + WithThousands(line) + " " + why);
    }
}

std::string ImportSummary::Sentence() const {
    const std::string done = replaced ? " restored" : " merged";
    std::string text = Counted(merged, "word", "words") + done;
    if (added > 0) {
        text += " (" + WithThousands(added) + " of them new)";
    }
    if (pairs > 0) {
        text += ", " + Counted(pairs, "word pair", "word pairs") + done;
    }
    if (skipped > 0) {
        text += ", " + Counted(skipped, "line", "lines") + " skipped: ";
        for (std::size_t i = 0; i < problems.size(); ++i) {
            text += (i > 0 ? "; " : "") + problems[i];
        }
        // With 8 lines skipped and 5 of them named, the sentence ends in "; and 3 more".
        if (skipped > static_cast<std::int64_t>(problems.size())) {
            text += "; and " + WithThousands(skipped - static_cast<std::int64_t>(problems.size())) +
                    " more";
        }
    }
    return text + ".";
}

ImportSummary ImportWords(Dictionary& dictionary, std::istream& in, ImportMode mode) {
    WordsFileReader reader(in);
    // ImportWordsFromFile looks for the opening "The file " to put the path in, so the wording
    // here and there must stay in step.
    if (const std::string why = reader.ReadHeader(); !why.empty()) {
        throw DictionaryError("The file " + why + ".");
    }
    if (dictionary.IsReadOnly()) {
        throw DictionaryError("The dictionary " + dictionary.File().string() +
                              " is open read-only, so no words can be imported into it.");
    }
    dictionary.CloseResults();
    ImportSummary summary;
    summary.replaced = mode != ImportMode::kMerge;
    DictionaryTransaction transaction(dictionary);
    bool indexesDropped = false;
    if (mode == ImportMode::kReplaceAll) {
        // The factory state must be back before the first line is merged; restored later, it would
        // undo what the lines wrote.
        dictionary.DropOrderIndexes();  // every factory row may be written
        indexesDropped = true;
        dictionary.RestoreFactoryState();
    }
    while (const auto line = reader.Next()) {
        // The length is not known beforehand, so the indexes go once a line numbered above 5,000
        // turns up; shorter files keep them throughout.
        if (!indexesDropped && line->number > kLinesBeforeDroppingIndexes) {
            dictionary.DropOrderIndexes();
            indexesDropped = true;
        }
        // A line the reader found fault with brings its own reason and never reaches the
        // dictionary.
        const std::string why =
            line->problem.empty() ? MergeLine(dictionary, *line, summary) : line->problem;
        if (!why.empty()) {
            summary.Skip(line->number, why);
        }
    }
    // Next() gives nothing both at the end and on a failed read, so the two are told apart here,
    // before anything is committed.
    if (reader.ReadFailed()) {
        throw DictionaryError("The file could not be read to its end, so nothing was imported.");
    }
    if (indexesDropped) {
        dictionary.CreateOrderIndexes();
    }
    transaction.Commit();
    return summary;
}

ImportSummary ImportWordsFromFile(Dictionary& dictionary, const std::filesystem::path& file,
                                  ImportMode mode) {
    // Only a plain file has an end: a folder, a pipe (which would wait for a writer) or a
    // device such as /dev/zero (which never ends) is refused before it is opened.
    namespace fs = std::filesystem;
    std::error_code ec;
    // With an error code given, a failing status does not throw. A failure other than a missing
    // file passes the checks below and is left to the open, whose errno words the message.
    const fs::file_status status = fs::status(file, ec);
    const std::string refused = "The file " + file.string() + " cannot be imported: ";
    if (status.type() == fs::file_type::not_found) {
        throw DictionaryError(refused + "it does not exist.");
    }
    if (fs::is_directory(status)) {
        throw DictionaryError(refused + "it is a folder, not a words file.");
    }
    if (!ec && !fs::is_regular_file(status)) {
        throw DictionaryError(refused + "it is " +
                              (fs::is_fifo(status) ? "a pipe" : "a device or a special file") +
                              ", not a words file.");
    }
    // Cleared so that an older error is not reported as this one; EIO stands in when the open
    // fails without setting errno.
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw DictionaryError(refused + FileErrorWords(errno != 0 ? errno : EIO) + ".");
    }
    try {
        return ImportWords(dictionary, in, mode);
    } catch (const DictionaryError& e) {
        std::string text = e.what();
        const std::string generic = "The file ";
        // "The file is not a Numquill words file." gains the path after "The file"; a message that
        // begins otherwise, such as the one on a read-only dictionary, passes unchanged. The error
        // code is kept either way.
        if (text.rfind(generic, 0) == 0) {
            text = "The file " + file.string() + " " + text.substr(generic.size());
        }
        throw DictionaryError(text, e.Code());
    }
}

}  // namespace nq
