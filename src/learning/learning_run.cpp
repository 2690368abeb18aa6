#include "learning/learning_run.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "dictionary/dictionary_error.h"
#include "dictionary/learning_undo.h"

namespace nq {

LearningRun::LearningRun(Dictionary& dictionary, std::function<void()> resetPrediction)
    : dictionary(dictionary), resetPrediction(std::move(resetPrediction)) {
    if (!dictionary.IsOpen()) {
        throw DictionaryError("The dictionary is not open, so nothing can be learned.");
    }
    if (dictionary.IsReadOnly()) {
        throw DictionaryError("The dictionary " + dictionary.File().string() +
                              " can only be read, so nothing can be learned.");
    }
    transaction = std::make_unique<DictionaryTransaction>(dictionary);
    LearningUndo(dictionary).Begin();
    known = std::make_unique<KnownWords>(dictionary, dictionary.HasPairs());
}

std::unique_ptr<WordCounts> LearningRun::MakeCounts() {
    if (!known->HasKeys()) {
        return std::make_unique<WordCounts>(" \r\n");
    }
    return std::make_unique<WordCounts>(
        " \r\n", [this](const std::string& word) { return known->SharesKey(word); });
}

void LearningRun::Take(const WordCounts& counts) {
    tokens += counts.Tokens();
    const auto offset = static_cast<std::uint32_t>(pending.size());
    pending.insert(pending.end(), counts.Words().begin(), counts.Words().end());
    rows.resize(pending.size());
    for (std::size_t i = offset; i < pending.size(); ++i) {
        order.push_back({KnownWords::kUnknown, i});
    }
    ordered = false;
    const std::int64_t fewest = tokens >= kFewTokens ? 2 : 1;
    if (fewest > 1) {
        std::erase_if(pendingPairs, [](const WordCounts::Pair& p) { return p.count < 2; });
    }
    for (WordCounts::Pair pair : counts.Pairs()) {
        if (pair.count >= fewest) {
            pair.previous += offset;
            pair.next += offset;
            pendingPairs.push_back(pair);
        }
    }
    pairsSorted = false;
}

LearningRun::~LearningRun() = default;

void LearningRun::ClearPriorities() {
    dictionary.ClearPriorities();
}

void LearningRun::LearnText(std::string_view text) {
    const auto counts = MakeCounts();
    counts->Add(text);
    counts->Finish();
    Take(*counts);
}

bool LearningRun::OpenFile(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    const bool isFolder = std::filesystem::is_directory(path, ec);
    if (!isFolder) {
        file.open(path, std::ios::binary);
    }
    if (isFolder || !file.is_open()) {
        if (error != nullptr) {
            *error = isFolder ? "\"" + path.string() + "\" is a folder, not a text file."
                              : "The file \"" + path.string() +
                                    "\" cannot be opened: it is missing or you may not read it.";
        }
        return false;
    }
    fileSize = std::filesystem::file_size(path, ec);
    if (ec) {
        fileSize = 0;
    }
    fileRead = 0;
    // A line ends at CR LF, CR or LF; text is read as bytes, so any file is taken.
    fileCounts = MakeCounts();
    block.resize(kBlockBytes);
    return true;
}

bool LearningRun::ReadFileStep() {
    if (!fileCounts) {
        return false;
    }
    file.read(block.data(), static_cast<std::streamsize>(block.size()));
    const auto got = static_cast<std::size_t>(file.gcount());
    fileRead += got;
    fileCounts->Add(std::string_view(block.data(), got));
    if (got == block.size() && file.good()) {
        return true;
    }
    fileCounts->Finish();
    Take(*fileCounts);
    fileCounts.reset();
    file.close();
    return false;
}

std::int64_t LearningRun::Write(const WordCounts::Entry& entry) {
    if (const std::int64_t rowid = dictionary.RaiseWordPriorityRow(entry.word, entry.count)) {
        return rowid;
    }
    const std::string key = Dictionary::wordKey(entry.word);
    if (key.empty()) {
        return 0;
    }
    return dictionary.InsertWord(entry.word, key, entry.count, 0);
}

void LearningRun::WriteNew(const std::vector<std::size_t>& fresh) {
    std::vector<std::string> keys;
    keys.reserve(fresh.size());  // the rows below look into them
    std::vector<Dictionary::NewRow> added;
    std::vector<std::size_t> whose;
    for (const std::size_t at : fresh) {
        keys.push_back(Dictionary::wordKey(pending[at].word));
        if (keys.back().empty()) {
            rows[at] = 0;  // a word that cannot be keyed is not stored
            continue;
        }
        added.push_back({pending[at].word, keys.back(), pending[at].count});
        whose.push_back(at);
    }
    // Many to a statement; a word that typing added during the run, or met in both a text
    // and a file, is raised instead.
    const std::vector<std::int64_t> got = dictionary.InsertNewRows(added);
    for (std::size_t i = 0; i < whose.size(); ++i) {
        rows[whose[i]] = got[i] != 0 ? got[i] : Write(pending[whose[i]]);
    }
}

void LearningRun::WritePairs(std::size_t count) {
    if (!pairsSorted) {
        // By rows, in the order of the table's key, so that each write lands beside the last.
        rowPairs.clear();
        rowPairs.reserve(pendingPairs.size());
        for (const WordCounts::Pair& pair : pendingPairs) {
            rowPairs.push_back({rows[pair.previous], rows[pair.next], pair.count});
        }
        std::sort(rowPairs.begin(), rowPairs.end(), [](const auto& a, const auto& b) {
            return std::pair(a.previous, a.next) < std::pair(b.previous, b.next);
        });
        pairsSorted = true;
    }
    const std::size_t end = std::min(rowPairs.size(), pairsWritten + count);
    std::vector<Dictionary::RowPair> batch;
    batch.reserve(end - pairsWritten);
    for (; pairsWritten < end; ++pairsWritten) {
        const Dictionary::RowPair& pair = rowPairs[pairsWritten];
        // A word that cannot be keyed has no row, and no pairs.
        if (pair.previous != 0 && pair.next != 0) {
            batch.push_back(pair);
        }
    }
    dictionary.AddPairsByRow(batch);
}

bool LearningRun::WriteStep() {
    if (written == 0 && pending.size() >= kBulkWords && !indexesDropped) {
        dictionary.DropOrderIndexes();
        indexesDropped = true;
    }
    if (!ordered) {
        // Known words by their rows, so that each write lands beside the last, then the
        // new ones.
        const auto rest = order.begin() + static_cast<std::ptrdiff_t>(written);
        for (auto at = rest; at != order.end(); ++at) {
            at->first = known->RowOf(pending[at->second].word);
        }
        // New words by their text, beside each other in the index of words.
        std::sort(rest, order.end(), [this](const auto& a, const auto& b) {
            if (a.first != b.first || a.first != KnownWords::kUnknown) {
                return a < b;
            }
            return pending[a.second].word < pending[b.second].word;
        });
        ordered = true;
    }
    const std::size_t end = std::min(pending.size(), written + kWordsPerStep);
    // Known words are raised by their rows, many to a statement: far cheaper than finding
    // each by its text. The rows are checked: typing may have changed the dictionary since
    // the run began, and a word no longer at its row is written as a new one would be.
    // A word learned from both a text and a file comes twice, side by side: one raise.
    std::vector<Dictionary::RowRaise> raises;
    for (std::size_t i = written; i < end && order[i].first != KnownWords::kUnknown; ++i) {
        const auto [row, at] = order[i];
        if (!raises.empty() && raises.back().rowid == row) {
            raises.back().amount += pending[at].count;
        } else {
            raises.push_back({row, pending[at].word, pending[at].count});
        }
    }
    std::vector<std::int64_t> raised = dictionary.RaiseRowPriorities(raises);
    std::sort(raised.begin(), raised.end());
    std::vector<std::size_t> fresh;  // words the dictionary did not hold when the run began
    for (; written < end; ++written) {
        const auto [row, at] = order[written];
        if (row == KnownWords::kUnknown) {
            fresh.push_back(at);
        } else {
            rows[at] =
                std::binary_search(raised.begin(), raised.end(), row) ? row : Write(pending[at]);
        }
    }
    WriteNew(fresh);
    if (written == pending.size() && pairsWritten < pendingPairs.size()) {
        // Pairs are small writes: several times as many go in a step.
        WritePairs(kWordsPerStep * 8);
    }
    return written < pending.size() || pairsWritten < pendingPairs.size();
}

void LearningRun::Finish() {
    while (ReadFileStep()) {
    }
    while (WriteStep()) {
    }
    if (indexesDropped) {
        dictionary.CreateOrderIndexes();
        indexesDropped = false;
    }
    LearningUndo undo(dictionary);
    undo.Record();
    learned = undo.LastRun();
    transaction->Commit();
    pending.clear();
    rows.clear();
    order.clear();
    pendingPairs.clear();
    rowPairs.clear();
    written = 0;
    pairsWritten = 0;
    if (resetPrediction) {
        resetPrediction();
    }
}

}  // namespace nq
