#include "support/temp_dictionary.h"

#include <stdlib.h>

#include <stdexcept>

#include "dictionary/dictionary_transaction.h"

namespace nq::test {

namespace fs = std::filesystem;

fs::path FactoryDictionary() {
    return NUMQUILL_FACTORY_DICTIONARY;
}

TempFolder::TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "numquill-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // Tests may leave a folder read-only; give it back its write bit before removing.
    for (auto it = fs::recursive_directory_iterator(path, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
    }
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
}

TempDictionary::TempDictionary() : file(folder.Path() / "dic.dat") {
    fs::copy_file(FactoryDictionary(), file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
}

TempDictionary::TempDictionary(const Words& words) : file(folder.Path() / "dic.dat") {
    Dictionary dictionary;
    dictionary.CreateDictionary(file);
    DictionaryTransaction transaction(dictionary);
    for (const auto& [word, priority] : words) {
        dictionary.InsertWord(word, Dictionary::wordKey(Dictionary::LowerCase(word)), priority,
                              priority);
    }
    transaction.Commit();
}

void TempDictionary::OpenInto(Dictionary& dictionary) const {
    dictionary.openDictionary(file);
}

}  // namespace nq::test
