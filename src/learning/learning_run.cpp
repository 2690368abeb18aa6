#include "learning/learning_run.h"

#include <system_error>

#include "dictionary/dictionary_error.h"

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
}

LearningRun::~LearningRun() = default;

void LearningRun::ClearPriorities() {
    dictionary.ClearPriorities();
}

void LearningRun::LearnText(std::string_view text) {
    WordCounts counts(" \r\n");
    counts.Add(text);
    counts.Finish();
    tokens += counts.Tokens();
    pending.insert(pending.end(), counts.Words().begin(), counts.Words().end());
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
    fileCounts = std::make_unique<WordCounts>(" \r\n");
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
    tokens += fileCounts->Tokens();
    pending.insert(pending.end(), fileCounts->Words().begin(), fileCounts->Words().end());
    fileCounts.reset();
    file.close();
    return false;
}

void LearningRun::Write(const WordCounts::Entry& entry) {
    if (dictionary.RaiseWordPriority(entry.word, entry.count)) {
        return;
    }
    const std::string key = Dictionary::wordKey(entry.word);
    if (!key.empty()) {
        dictionary.InsertWord(entry.word, key, entry.count, 0);
    }
}

bool LearningRun::WriteStep() {
    if (written == 0 && pending.size() >= kBulkWords && !indexesDropped) {
        dictionary.DropOrderIndexes();
        indexesDropped = true;
    }
    const std::size_t end = std::min(pending.size(), written + kWordsPerStep);
    for (; written < end; ++written) {
        Write(pending[written]);
    }
    return written < pending.size();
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
    transaction->Commit();
    pending.clear();
    written = 0;
    if (resetPrediction) {
        resetPrediction();
    }
}

}  // namespace nq
