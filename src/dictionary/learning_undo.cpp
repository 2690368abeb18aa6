/*
 * Takes a snapshot of word priorities and pair counts before a learning run, stores the
 * differences after it, and later applies them in reverse. Begin fills two temp tables, Record
 * compares them with the main tables and writes three learn_undo tables, and LastRun, Available
 * and Undo work from those alone. Begin has to come before Record on the same connection, because
 * SQLite temp tables belong to one connection. Neither of the two opens a transaction, so the
 * caller must hold one around both; Undo opens its own.
 */
#include "dictionary/learning_undo.h"

#include "dictionary/dictionary_error.h"
#include "dictionary/dictionary_transaction.h"
#include "dictionary/sqlite_statement.h"
#include "dictionary/words_import.h"

namespace nq {

namespace {

// What the run changed. A row of words_before / pairs_before is the state before the run;
// rows added by the run are those not there before.
constexpr const char* kCreateUndo[] = {
    "CREATE TABLE IF NOT EXISTS learn_undo_words(row INTEGER PRIMARY KEY, "
    "before INTEGER NOT NULL, after INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS learn_undo_added(row INTEGER PRIMARY KEY, word TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS learn_undo_pairs(prev INTEGER NOT NULL, next INTEGER NOT NULL, "
    "before INTEGER NOT NULL, after INTEGER NOT NULL, PRIMARY KEY(prev, next)) WITHOUT ROWID",
};

// The rows go but the tables stay, so the existence of the tables does not show that there is
// something to undo.
constexpr const char* kForgetUndo[] = {
    "DELETE FROM learn_undo_words",
    "DELETE FROM learn_undo_added",
    "DELETE FROM learn_undo_pairs",
};

}  // namespace

void LearningUndo::Run(const char* sql) {
    SqliteStatement statement(dictionary.db, sql);
    statement.Run();
}

// Reads the first column of the first row only; a query without rows counts as 0.
std::int64_t LearningUndo::Count(const char* sql) {
    SqliteStatement statement(dictionary.db, sql);
    return statement.Step() ? statement.Int(0) : 0;
}

// All three are required because the queries that follow name each of them, and SQLite cannot
// prepare a statement on a missing table.
bool LearningUndo::HasUndoTables() {
    return dictionary.HasTable("learn_undo_words") && dictionary.HasTable("learn_undo_added") &&
           dictionary.HasTable("learn_undo_pairs");
}

void LearningUndo::Begin() {
    Run("CREATE TEMP TABLE IF NOT EXISTS learn_words_before(row INTEGER PRIMARY KEY, "
        "priority INTEGER NOT NULL)");
    // An existing temp table keeps its rows through CREATE IF NOT EXISTS; without this, inserting
    // the same row ids again would break the primary key.
    Run("DELETE FROM temp.learn_words_before");
    Run("INSERT INTO temp.learn_words_before SELECT rowid, priority FROM main.words");
    Run("CREATE TEMP TABLE IF NOT EXISTS learn_pairs_before(prev INTEGER NOT NULL, "
        "next INTEGER NOT NULL, count INTEGER NOT NULL, PRIMARY KEY(prev, next)) WITHOUT ROWID");
    Run("DELETE FROM temp.learn_pairs_before");
    // Without a pairs table the snapshot stays empty, and Record then takes every pair it finds as
    // new.
    if (dictionary.HasPairs()) {
        Run("INSERT INTO temp.learn_pairs_before SELECT prev, next, count FROM main.pairs");
    }
}

void LearningUndo::Record() {
    for (const char* sql : kCreateUndo) {
        Run(sql);
    }
    // The notes of the run before must go first: mixed with the new ones they would clash on the
    // primary keys.
    for (const char* sql : kForgetUndo) {
        Run(sql);
    }
    // A priority raised from 5 to 8 is noted as (row, 5, 8); the join leaves out added words,
    // which have no earlier priority.
    Run("INSERT INTO learn_undo_words SELECT w.rowid, b.priority, w.priority FROM main.words w "
        "JOIN temp.learn_words_before b ON b.row = w.rowid WHERE w.priority != b.priority");
    // The word's text is kept beside its row id so that Undo can check that the row still holds
    // the same word.
    Run("INSERT INTO learn_undo_added SELECT rowid, word FROM main.words "
        "WHERE rowid NOT IN (SELECT row FROM temp.learn_words_before)");
    if (dictionary.HasPairs()) {
        // The left join keeps pairs missing from the snapshot: a new pair with count 3 is noted as
        // before 0, after 3.
        Run("INSERT INTO learn_undo_pairs SELECT p.prev, p.next, coalesce(b.count, 0), p.count "
            "FROM main.pairs p LEFT JOIN temp.learn_pairs_before b "
            "ON b.prev = p.prev AND b.next = p.next WHERE b.count IS NULL OR b.count != p.count");
        // Pairs the run forgot ("Start a new priorities database").
        Run("INSERT INTO learn_undo_pairs SELECT b.prev, b.next, b.count, 0 "
            "FROM temp.learn_pairs_before b WHERE NOT EXISTS (SELECT 1 FROM main.pairs p "
            "WHERE p.prev = b.prev AND p.next = b.next)");
    }
    Run("DELETE FROM temp.learn_words_before");
    Run("DELETE FROM temp.learn_pairs_before");
}

LearningUndo::Summary LearningUndo::LastRun() {
    Summary summary;
    if (dictionary.IsOpen() && HasUndoTables()) {
        summary.priorities = Count("SELECT count(*) FROM learn_undo_words");
        summary.removed = Count("SELECT count(*) FROM learn_undo_added");
        summary.pairs = Count("SELECT count(*) FROM learn_undo_pairs");
    }
    return summary;
}

// Looks for a single row in any table instead of counting, and gives false after an undo has
// emptied them.
bool LearningUndo::Available() {
    if (!dictionary.IsOpen() || !HasUndoTables()) {
        return false;
    }
    return Count(
               "SELECT EXISTS (SELECT 1 FROM learn_undo_words) OR "
               "EXISTS (SELECT 1 FROM learn_undo_added) OR "
               "EXISTS (SELECT 1 FROM learn_undo_pairs)") != 0;
}

// The refusals all come before the transaction starts. Inside it, added words are deleted first,
// so that the later steps touch only what still stands.
LearningUndo::Summary LearningUndo::Undo() {
    if (!dictionary.IsOpen()) {
        throw DictionaryError("The dictionary is not open, so no learning can be undone.");
    }
    if (dictionary.IsReadOnly()) {
        throw DictionaryError("The dictionary " + dictionary.File().string() +
                              " can only be read, so no learning can be undone.");
    }
    if (!Available()) {
        throw DictionaryError("There is no learning run to undo.");
    }
    dictionary.CloseResults();
    DictionaryTransaction transaction(dictionary);
    Summary summary;
    // Only words that are still the ones the run added (a row id is never taken by
    // another word while the row stands).
    summary.removed = Count(
        "SELECT count(*) FROM learn_undo_added a JOIN words w ON w.rowid = a.row "
        "AND w.word = a.word AND w.default_pri = 0");
    // The condition repeats that of the count above, which had to run while the rows were still
    // there; change both together.
    Run("DELETE FROM words WHERE rowid IN (SELECT a.row FROM learn_undo_added a "
        "JOIN words w ON w.rowid = a.row AND w.word = a.word AND w.default_pri = 0)");
    summary.priorities =
        Count("SELECT count(*) FROM learn_undo_words u JOIN words w ON w.rowid = u.row");
    // With before 5 and after 8, a priority now at 10 becomes 5 + 2 = 7, and one now at 6 becomes
    // 5, since max stops the difference at 0. The outer WHERE keeps words without a note from
    // being set to NULL.
    Run("UPDATE words SET priority = (SELECT u.before + max(words.priority - u.after, 0) "
        "FROM learn_undo_words u WHERE u.row = words.rowid) "
        "WHERE rowid IN (SELECT row FROM learn_undo_words)");
    if (dictionary.HasPairs()) {
        // Pairs the run forgot come back; counts go back by what the run added.
        Run("INSERT OR IGNORE INTO pairs(prev, next, count) SELECT u.prev, u.next, 0 "
            "FROM learn_undo_pairs u WHERE u.prev IN (SELECT rowid FROM words) "
            "AND u.next IN (SELECT rowid FROM words)");
        // Counted after the insert, so restored pairs are included. Those came in with count 0: a
        // forgotten pair noted as (4, 0) gets 4 + 0 = 4 from the update below.
        summary.pairs = Count(
            "SELECT count(*) FROM learn_undo_pairs u JOIN pairs p "
            "ON p.prev = u.prev AND p.next = u.next");
        Run("UPDATE pairs SET count = (SELECT u.before + max(pairs.count - u.after, 0) "
            "FROM learn_undo_pairs u WHERE u.prev = pairs.prev AND u.next = pairs.next) "
            "WHERE EXISTS (SELECT 1 FROM learn_undo_pairs u WHERE u.prev = pairs.prev "
            "AND u.next = pairs.next)");
        // Has to follow the update: a pair the run created, noted as (0, 3) and still at 3, has
        // just dropped to 0 and goes here, while one typed up to 5 stays with 2.
        Run("DELETE FROM pairs WHERE count <= 0");
    }
    // Emptied in the same transaction as the changes, so the same run cannot be undone twice.
    for (const char* sql : kForgetUndo) {
        Run(sql);
    }
    transaction.Commit();
    return summary;
}

// For 1 priority, 12 removed and 310 pairs the middle reads "1 word given back its priority, 12
// words it added removed, 310 word pairs given back".
std::string LearningUndo::Sentence(const Summary& summary) {
    auto counted = [](std::int64_t count, const char* one, const char* many) {
        return WithThousands(count) + " " + (count == 1 ? one : many);
    };
    return "The last learning run was undone: " + counted(summary.priorities, "word", "words") +
           " given back " + (summary.priorities == 1 ? "its" : "their") + " priority, " +
           counted(summary.removed, "word", "words") + " it added removed, " +
           counted(summary.pairs, "word pair", "word pairs") + " given back.";
}

}  // namespace nq
