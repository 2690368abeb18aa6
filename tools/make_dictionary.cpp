// Builds the factory dictionary from the word list: one row per word, in file order (so
// that rows of equal priority keep the list's preference), keyed by the program's own
// key computation from the lower-cased word, minus the excluded words.
//
//   make_dictionary WORDS.tsv EXCLUDED.txt OUTPUT.dat

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include "dictionary/dictionary.h"
#include "dictionary/dictionary_error.h"
#include "dictionary/dictionary_transaction.h"

namespace {

// Blank lines and lines starting with '#' are skipped. Words are stored lower-cased because Build
// looks them up lower-cased, so an entry "Foo" also excludes "foo". An unreadable file throws
// rather than counting as an empty list.
std::set<std::string> ReadExcluded(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::set<std::string> words;
    std::string line;
    while (std::getline(in, line)) {
        // getline strips only the '\n', so a CRLF file would leave a '\r' on the word and it would
        // never match.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.front() != '#') {
            words.insert(nq::Dictionary::LowerCase(line));
        }
    }
    return words;
}

// Failures leave by exception, for main to report; the only return value is 0.
int Build(const std::filesystem::path& list, const std::filesystem::path& excludedFile,
          const std::filesystem::path& output) {
    const std::set<std::string> excluded = ReadExcluded(excludedFile);
    std::ifstream in(list);
    if (!in) {
        throw std::runtime_error("cannot read " + list.string());
    }

    // Built beside the output and renamed over it once complete.
    const std::filesystem::path temp = output.string() + ".tmp";
    // Clears what an interrupted run may have left; a missing file is no error here.
    std::filesystem::remove(temp);
    int added = 0;
    int left = 0;
    {
        // The inner block destroys the transaction, then the dictionary, before the file is given
        // its permissions and renamed.
        nq::Dictionary dictionary;
        dictionary.CreateDictionary(temp);
        nq::DictionaryTransaction transaction(dictionary);
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            // The header is still counted, so the numbers in error messages match the lines of the
            // file.
            if (lineNo == 1) {
                continue;  // header
            }
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            const auto tab = line.find('\t');
            // Unlike in the excluded list, a blank line is an error here.
            if (line.empty() || tab == std::string::npos) {
                throw std::runtime_error(list.string() + ":" + std::to_string(lineNo) +
                                         ": expected a word, a tab and a priority");
            }
            const std::string word = line.substr(0, tab);
            // For "hello\t12" the tab is at 5, giving the word "hello" and priority 12. stol
            // throws if no number follows the tab.
            const long priority = std::stol(line.substr(tab + 1));
            if (excluded.contains(nq::Dictionary::LowerCase(word))) {
                ++left;
                continue;
            }
            // Only the key comes from the lower-cased form; the row keeps the word as the list
            // spells it.
            const std::string key = nq::Dictionary::wordKey(nq::Dictionary::LowerCase(word));
            if (key.empty()) {
                throw std::runtime_error(list.string() + ":" + std::to_string(lineNo) + ": '" +
                                         word + "' cannot be keyed");
            }
            dictionary.InsertWord(word, key, priority, priority);
            ++added;
        }
        // Reached only when every line was accepted, since any bad line throws past it.
        transaction.Commit();
    }
    // The factory dictionary is installed for every user to copy.
    std::filesystem::permissions(
        temp, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::others_read);
    std::filesystem::rename(temp, output);
    std::cout << output.string() << ": " << added << " words (" << left << " excluded)\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // argv[0] is the program itself, so 4 means three arguments. Wrong usage exits with 2, a
    // failed build with 1.
    if (argc != 4) {
        std::cerr << "usage: make_dictionary WORDS.tsv EXCLUDED.txt OUTPUT.dat\n";
        return 2;
    }
    try {
        return Build(argv[1], argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "make_dictionary: " << e.what() << "\n";
        return 1;
    }
}
