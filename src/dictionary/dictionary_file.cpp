/*
 * Opens the user's dictionary and falls back step by step when that fails. Open copies the factory
 * file if the user's is missing, then has OpenExisting try and check it. The outcome steers the
 * rest: an opened file is returned as it is, a busy one leads to the factory dictionary read-only,
 * and anything else counts as damage, so MoveAside must succeed before CopyFactory fills the place
 * again. Problems travel as reason strings, empty for success, and end up in the message of the
 * Outcome.
 */
#include "dictionary/dictionary_file.h"

#include <array>
#include <cerrno>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "dictionary/dictionary_error.h"
#include "platform/local_time.h"
#include "platform/safe_file.h"

namespace nq {

namespace fs = std::filesystem;

namespace {

// SQLite's companions of a database file: they belong to it and move with it.
constexpr std::array<std::string_view, 3> kSideFiles = {"-journal", "-wal", "-shm"};

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path named = file;
    // Path's += appends without a separator, which /= would add: "words.db" becomes
    // "words.db-wal".
    named += suffix;
    return named;
}

fs::path FolderOf(const fs::path& file) {
    // A bare file name has an empty parent path, which names no folder; "." stands for the current
    // one, so the checks and folder calls get a usable path.
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

}  // namespace

DictionaryFile::DictionaryFile(fs::path userFile, fs::path factoryFile)
    : userFile(std::move(userFile)), factoryFile(std::move(factoryFile)) {}

DictionaryFile::Outcome DictionaryFile::Open(Dictionary& dictionary) const {
    std::error_code ec;
    if (!fs::exists(userFile, ec)) {
        const std::string why = CopyFactory();
        if (!why.empty()) {
            return OpenFactoryReadOnly(
                dictionary, "Numquill cannot create its dictionary " + userFile.string() + " (" +
                                why +
                                "), so it uses the factory dictionary read-only: words you add "
                                "or teach it are not kept.");
        }
        return OpenExisting(dictionary, true);
    }

    // The folder counts as well as the file, because SQLite creates its journal files beside the
    // database when it writes.
    const bool writable = FolderWritable() && IsWritable(userFile);
    Outcome outcome = OpenExisting(dictionary, writable);
    if (outcome.opened) {
        return outcome;
    }
    // Must come before the damage handling: a file that is merely locked must not be renamed while
    // another program is using it.
    if (outcome.busy) {
        Outcome factory = OpenFactoryReadOnly(dictionary, outcome.message);
        // OpenFactoryReadOnly starts from a fresh Outcome, so the busy flag has to be set again
        // for the caller.
        factory.busy = true;
        return factory;
    }

    // The file cannot be opened or is damaged: keep it, but out of the way.
    if (!writable) {
        return OpenFactoryReadOnly(
            dictionary, "The dictionary " + userFile.string() +
                            " is damaged and its folder cannot be written, so Numquill left it "
                            "as it is and uses the factory dictionary read-only.");
    }
    std::string why;
    const fs::path movedTo = MoveAside(why);
    if (movedTo.empty()) {
        return OpenFactoryReadOnly(dictionary, "The dictionary " + userFile.string() +
                                                   " is damaged and could not be moved aside (" +
                                                   why +
                                                   "), so Numquill uses the factory dictionary "
                                                   "read-only.");
    }
    why = CopyFactory();
    if (!why.empty()) {
        Outcome fallback = OpenFactoryReadOnly(
            dictionary, "The dictionary was damaged and has been moved to " + movedTo.string() +
                            "; a fresh copy could not be made (" + why +
                            "), so Numquill uses the factory dictionary read-only.");
        // Even without a fresh copy the caller must learn where the user's words went.
        fallback.movedTo = movedTo;
        return fallback;
    }
    // The new copy goes through the same check as any other file. If it does not open, movedTo is
    // still reported, but the message stays whatever OpenExisting gave.
    outcome = OpenExisting(dictionary, true);
    outcome.movedTo = movedTo;
    if (outcome.opened) {
        outcome.message = "The dictionary was damaged, so Numquill moved it to " +
                          movedTo.string() + " and started again from the factory dictionary.";
    }
    return outcome;
}

// Opened and sound: no message. Opened read-only: the message says so. Held by another
// program: opened as it is when it could be, with a message either way. Otherwise nothing
// is open and the message is empty: the file is damaged.
DictionaryFile::Outcome DictionaryFile::OpenExisting(Dictionary& dictionary, bool writable) const {
    Outcome outcome;
    const auto access = writable ? Dictionary::Access::kReadWrite : Dictionary::Access::kReadOnly;
    try {
        dictionary.openDictionary(userFile, access, Dictionary::Journal::kAsItIs);
        // The check comes before the switch to write-ahead logging, so a file with a reported
        // problem is closed without that call.
        const std::string problem = dictionary.CheckIntegrity();
        if (!problem.empty()) {
            dictionary.closeDictionary();
            return outcome;
        }
        dictionary.UseWriteAheadLog();
    } catch (const DictionaryError& e) {
        // The lock was met with the connection already open, so it is kept. With both opened and
        // busy set, Open returns at its first test and does not turn to the factory dictionary.
        if (e.IsBusy() && dictionary.IsOpen()) {
            // Another program holds the file; nothing says it is damaged.
            outcome.opened = true;
            outcome.busy = true;
            outcome.readOnly = dictionary.IsReadOnly();
            outcome.message = "The dictionary " + userFile.string() +
                              " is in use by another program; the words you type are written "
                              "to it once that program lets it go.";
            return outcome;
        }
        if (e.IsBusy()) {
            outcome.busy = true;
            outcome.message = "The dictionary " + userFile.string() +
                              " is in use by another program, so Numquill uses the factory "
                              "dictionary read-only for now.";
            return outcome;
        }
        // Closed before returning because Open takes this empty outcome as damage and may go on to
        // rename the file.
        dictionary.closeDictionary();
        return outcome;
    }
    outcome.opened = true;
    outcome.readOnly = !writable;
    if (!writable) {
        outcome.message = "The dictionary " + userFile.string() +
                          " cannot be written, so Numquill opened it read-only: words you add or "
                          "teach it are not kept.";
    }
    return outcome;
}

DictionaryFile::Outcome DictionaryFile::OpenFactoryReadOnly(Dictionary& dictionary,
                                                            const std::string& why) const {
    // If the factory file fails too, opened stays false and the message carries both reasons, the
    // caller's first.
    Outcome outcome;
    outcome.message = why;
    try {
        dictionary.openDictionary(factoryFile, Dictionary::Access::kReadOnly);
        outcome.opened = true;
        outcome.readOnly = true;
    } catch (const DictionaryError& e) {
        outcome.message += std::string(" ") + e.what();
    }
    return outcome;
}

bool DictionaryFile::FolderWritable() const {
    return IsWritable(FolderOf(userFile));
}

std::string DictionaryFile::CopyFactory() const {
    const fs::path folder = FolderOf(userFile);
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        if (!fs::create_directories(folder, ec)) {
            // create_directories can return false without setting an error; the fixed text keeps
            // the reason non-empty and avoids reporting a success message as the cause.
            return ec ? ec.message() : "the folder could not be made";
        }
        // The folder holds the user's own words.
        fs::permissions(folder, fs::perms::owner_all, ec);
    }

    // Cleared so that an error left by an earlier call is not reported as the cause; EIO stands in
    // when opening the stream sets nothing.
    errno = 0;
    std::ifstream source(factoryFile, std::ios::binary);
    if (!source) {
        return "the factory dictionary " + factoryFile.string() +
               " cannot be read: " + std::generic_category().message(errno != 0 ? errno : EIO);
    }
    // The copy is written beside the target and renamed into place once complete and on
    // disk: the target never holds half a copy.
    FileReplacement target(userFile, fs::perms::owner_read | fs::perms::owner_write);
    // Read in blocks of 65536 bytes. The last read comes up short and ends the loop, yet gcount
    // still gives its bytes: a 150000-byte file is written as 65536, 65536 and 18928.
    std::vector<char> buffer(1 << 16);
    while (target.Ok() && source) {
        source.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        target.Write(std::string_view(buffer.data(), static_cast<std::size_t>(source.gcount())));
    }
    // Reaching the end also puts the stream in a failed state, so only bad() marks a real read
    // error. Returning here skips Commit.
    if (source.bad()) {
        return "the factory dictionary cannot be read";
    }
    if (!target.Commit()) {
        return target.Reason();
    }
    return {};
}

fs::path DictionaryFile::MoveAside(std::string& why) const {
    const std::string base = userFile.string() + ".broken-" + LocalTimeStamp();
    fs::path aside = base;
    std::error_code ec;
    // A rename can silently replace an existing file, so a free name is sought: the base, then
    // "-2", "-3" and so on. A name whose "-journal" exists is passed over too, since SQLite would
    // take that journal as belonging to the moved file.
    for (int n = 2; fs::exists(aside, ec) || fs::exists(WithSuffix(aside, "-journal"), ec); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    // The database goes first: if this fails, nothing has moved and its side files are still
    // beside it.
    fs::rename(userFile, aside, ec);
    if (ec) {
        why = ec.message();
        return {};
    }
    // A journal left beside the new copy would be played into it.
    for (std::string_view suffix : kSideFiles) {
        const fs::path side = WithSuffix(userFile, suffix);
        if (fs::exists(side, ec)) {
            fs::rename(side, WithSuffix(aside, suffix), ec);
        }
    }
    // Comes after the last rename, so one call covers the database and its side files.
    SyncFolder(FolderOf(userFile));
    return aside;
}

}  // namespace nq
