/*
 * Makes dictionary files for tests, each in a folder that is removed along with its object. The
 * file is a copy of the factory dictionary or is filled word by word in one transaction.
 */
#include "support/temp_dictionary.h"

#include "dictionary/dictionary_transaction.h"
#include "support/temp_path.h"

namespace nq::test {

namespace fs = std::filesystem;

fs::path FactoryDictionary() {
    return NUMQUILL_FACTORY_DICTIONARY;
}

TempFolder::TempFolder() : path(MakeTempFolder("numquill-test-")) {}

TempFolder::~TempFolder() {
    RemoveTempFolder(path);
}

TempDictionary::TempDictionary() : file(folder.Path() / "dic.dat") {
    fs::copy_file(FactoryDictionary(), file);
    // The copy may inherit read-only rights from the factory file.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
}

TempDictionary::TempDictionary(const Words& words) : file(folder.Path() / "dic.dat") {
    Dictionary dictionary;
    dictionary.CreateDictionary(file);
    DictionaryTransaction transaction(dictionary);
    for (const auto& [word, priority] : words) {
        // The word is stored as written; only its key comes from the lower-case form.
        dictionary.InsertWord(word, Dictionary::wordKey(Dictionary::LowerCase(word)), priority,
                              priority);
    }
    transaction.Commit();
}

void TempDictionary::OpenInto(Dictionary& dictionary) const {
    dictionary.openDictionary(file);
}

}  // namespace nq::test
