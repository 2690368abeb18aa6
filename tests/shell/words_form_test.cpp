// The Words window's rules, once for every front end: what a selection allows, where the
// selection goes after a change, adding a word out of sight, a read-only dictionary, and
// the notices of export and import.
#include "shell/words_form.h"

#include <gtest/gtest.h>

#include "support/temp_dictionary.h"

namespace nq::test {
namespace {

// Writes the enabled flags as seven digits in the order forget, restore, block, unblock, add,
// export, import. "0010111" thus means that block, add, export and import are on.
std::string Shown(const WordsForm::Enabled& e) {
    std::string text;
    for (bool on : {e.forget, e.restore, e.block, e.unblock, e.add, e.exportWords, e.importWords}) {
        text += on ? '1' : '0';
    }
    return text;
}

class WordsFormTest : public ::testing::Test {
  protected:
    // Writes the four words to a temporary file, then opens that file for the form under test.
    WordsFormTest() : words({{"cat", 5}, {"car", 4}, {"act", 3}, {"the", 9}}) {
        words.OpenInto(dictionary);
    }

    // Scans the list as it is now, so the row holds only until the next search or change. Gives -1
    // when the word is not listed.
    int RowOfWord(const WordsForm& form, const std::string& word) {
        for (int row = 0; row < form.RowCount(); ++row) {
            if (form.EntryAt(row)->word == word) {
                return row;
            }
        }
        return -1;
    }

    // Declared before the dictionary and so destroyed after it: the folder goes only once the
    // dictionary object is gone.
    TempDictionary words;
    Dictionary dictionary;
    // Counts the runs of the form's callback.
    int changes = 0;
};

TEST_F(WordsFormTest, TheControlsFollowTheSelectedWord) {
    WordsForm form(dictionary, [this] { ++changes; });
    EXPECT_EQ(form.RowCount(), 4);
    EXPECT_EQ(form.CountText(), "4 words");
    EXPECT_EQ(form.SelectedRow(), 0);
    // Finds the three words that begin with two letters out of a and c; "the" drops out.
    form.Search("88", 0);  // by keys: cat, car, act
    EXPECT_EQ(form.RowCount(), 3);

    // forget restore block unblock add export import
    form.Select(RowOfWord(form, "cat"));
    EXPECT_EQ(Shown(form.EnabledControls()), "0010111");
    form.Block();
    EXPECT_EQ(form.Status(), "'cat' is blocked: it is never offered.");
    EXPECT_EQ(form.EntryAt(form.SelectedRow())->word, "cat") << "the word stays selected";
    // Blocking swaps the two controls: block goes off and unblock comes on.
    EXPECT_EQ(Shown(form.EnabledControls()), "0001111");

    form.Search("", 4);  // blocked words
    ASSERT_EQ(form.RowCount(), 1);
    // Takes the only row out of the list, so the selection falls to -1 and just the three controls
    // that need no word stay on.
    form.Unblock();
    EXPECT_EQ(form.RowCount(), 0) << "no longer blocked, so out of this list";
    EXPECT_EQ(form.SelectedRow(), -1);
    EXPECT_EQ(Shown(form.EnabledControls()), "0000111");

    form.Select(7);
    EXPECT_EQ(form.SelectedRow(), -1) << "no row there";
    // The block and the unblock; searching and selecting do not count.
    EXPECT_EQ(changes, 2);
}

TEST_F(WordsFormTest, AddingShowsTheWordAndEmptiesTheFieldOnlyWhenAdded) {
    WordsForm form(dictionary, [this] { ++changes; });
    // Narrows the list first, so that the new word would be out of sight.
    form.Search("the", 0);
    // The spaces around the word are dropped, its capital is kept.
    form.Add("  Zebra ");
    EXPECT_EQ(form.Status(), "'Zebra' was added.");
    EXPECT_EQ(form.NewWordText(), "");
    EXPECT_EQ(form.SearchText(), "Zebra") << "searched, to show it";
    EXPECT_EQ(form.FilterIndex(), 0);
    ASSERT_GE(form.SelectedRow(), 0);
    EXPECT_EQ(form.EntryAt(form.SelectedRow())->word, "Zebra");
    // An added word can be forgotten but not blocked, the reverse of "cat" above.
    EXPECT_EQ(Shown(form.EnabledControls()), "1000111");

    form.Search("", 2);  // added words: in view
    form.Add("cat");
    EXPECT_EQ(form.Status(), "'cat' already exists.");
    EXPECT_EQ(form.NewWordText(), "cat") << "kept, to be mended";
    EXPECT_EQ(form.SearchText(), "cat");
    // A refused duplicate is still searched for and selected, so the user sees the entry that is
    // in the way.
    EXPECT_EQ(form.EntryAt(form.SelectedRow())->word, "cat");

    // A tab inside a word is refused, and the field keeps the text as typed.
    form.Add("c\tt");
    EXPECT_EQ(form.NewWordText(), "c\tt") << form.Status();
    EXPECT_EQ(changes, 1);
}

TEST_F(WordsFormTest, ExportAndImportTellHowTheyWent) {
    WordsForm form(dictionary, [this] { ++changes; });
    form.Add("zebra");
    const auto file = words.Folder() / "words.tsv";
    EXPECT_FALSE(form.Export(file).has_value());
    // The dictionary now holds five words, but only the added one is written.
    EXPECT_EQ(form.Status(), "1 word written to " + file.string() + ".");

    const auto failed = form.Export(words.Folder() / "no such folder" / "words.tsv");
    ASSERT_TRUE(failed.has_value());
    EXPECT_TRUE(failed->error);
    EXPECT_EQ(form.Status(), failed->text);

    // The file holds "zebra", which the dictionary already has; that is no error and still counts
    // as a change.
    const WordsForm::Notice imported = form.Import(file);
    EXPECT_FALSE(imported.error);
    EXPECT_EQ(form.Status(), imported.text);
    const WordsForm::Notice missing = form.Import(words.Folder() / "missing.tsv");
    EXPECT_TRUE(missing.error);
    EXPECT_TRUE(missing.text.ends_with("Nothing was imported.")) << missing.text;
    EXPECT_EQ(changes, 2) << "the add and the import";
}

TEST_F(WordsFormTest, AReadOnlyDictionaryIsShownAndExportedOnly) {
    dictionary.closeDictionary();
    dictionary.openDictionary(words.File(), Dictionary::Access::kReadOnly);
    // Built after the reopening, since the status is checked as soon as the form exists.
    WordsForm form(dictionary, [this] { ++changes; });
    EXPECT_EQ(form.Status(),
              "The dictionary is open read-only: its words can be seen and exported, not changed.");
    EXPECT_EQ(Shown(form.EnabledControls()), "0000010");
    // Called although its control is off: the form itself must leave the dictionary alone.
    form.Add("zebra");
    EXPECT_FALSE(dictionary.FindWord("zebra").has_value());
    EXPECT_EQ(changes, 0);
}

}  // namespace
}  // namespace nq::test
