/*
 * Runs one words import or export from the command line: it opens the dictionary, hands the work
 * to ImportWordsFromFile or ExportWordsToFile, and turns the result into a sentence and an exit
 * status. An option other than kImport is taken as an export, so IsWordsOption has to be asked
 * first. A failed open and a DictionaryError both end with what was not done and return 1.
 */
#include "shell/words_command.h"

#include "dictionary/dictionary.h"
#include "dictionary/dictionary_error.h"
#include "dictionary/dictionary_file.h"
#include "dictionary/words_export.h"
#include "dictionary/words_import.h"

namespace nq {

namespace {

// A running copy holds the file only for the moment of a write, or while a word is
// being typed: worth waiting a few seconds for.
constexpr int kBusyTimeoutMs = 5000;

}  // namespace

int WordsCommand::Run(std::string_view option, const std::filesystem::path& file, std::ostream& out,
                      std::ostream& err, ImportMode mode) const {
    const bool importing = option == kImport;
    Dictionary dictionary;
    const DictionaryFile::Outcome opened =
        DictionaryFile(dictionaryFile, factoryFile).Open(dictionary);
    // An open that ended up on another path than dictionaryFile counts as a failure, so words are
    // not read from or merged into a file the user did not name.
    const bool usable = opened.opened && dictionary.File() == dictionaryFile;
    if (!usable || (importing && dictionary.IsReadOnly())) {
        err << "numquill: "
            << (opened.message.empty()
                    ? "The dictionary " + dictionaryFile.string() + " could not be opened."
                    : opened.message)
            << (importing ? " Nothing was imported." : " Nothing was exported.") << '\n';
        return 1;
    }
    // A message beside a usable dictionary is only a notice: the work goes on and the status can
    // still be 0.
    if (!opened.message.empty()) {
        err << "numquill: " << opened.message << '\n';
    }
    dictionary.SetBusyTimeout(kBusyTimeoutMs);
    try {
        if (importing) {
            out << ImportWordsFromFile(dictionary, file, mode).Sentence() << '\n';
        } else {
            const auto count = ExportWordsToFile(dictionary, file);
            out << WithThousands(count) << (count == 1 ? " word" : " words") << " written to "
                << file.string() << ".\n";
        }
    } catch (const DictionaryError& e) {
        err << "numquill: " << e.what();
        if (e.IsBusy()) {
            err << " Try again once that program is done with it.";
        }
        err << (importing ? " Nothing was imported." : " Nothing was exported.") << '\n';
        return 1;
    }
    return 0;
}

}  // namespace nq
