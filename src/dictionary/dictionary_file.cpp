#include "dictionary/dictionary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>
#include <system_error>
#include <vector>

#include "dictionary/dictionary_error.h"

namespace nq {

namespace fs = std::filesystem;

namespace {

// SQLite's companions of a database file: they belong to it and move with it.
constexpr std::array<std::string_view, 3> kSideFiles = {"-journal", "-wal", "-shm"};

std::string ErrnoText() {
    return std::strerror(errno);
}

// Closes a descriptor when the scope ends.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void SyncFolder(const fs::path& folder) {
    Descriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) {
        ::fsync(dir.fd);
    }
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return text.data();
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.string() + std::string(suffix));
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

    const bool writable = FolderWritable() && ::access(userFile.c_str(), W_OK) == 0;
    Outcome outcome = OpenExisting(dictionary, writable);
    if (outcome.opened) {
        return outcome;
    }
    if (!outcome.message.empty()) {
        return OpenFactoryReadOnly(dictionary, outcome.message);  // held by another program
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
        fallback.movedTo = movedTo;
        return fallback;
    }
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
        dictionary.openDictionary(userFile, access);
        const std::string problem = dictionary.CheckIntegrity();
        if (!problem.empty()) {
            dictionary.closeDictionary();
            return outcome;
        }
    } catch (const DictionaryError& e) {
        if (e.IsBusy() && dictionary.IsOpen()) {
            // Another program holds the file; nothing says it is damaged.
            outcome.opened = true;
            outcome.readOnly = dictionary.IsReadOnly();
            outcome.message = "The dictionary " + userFile.string() +
                              " is in use by another program; changes to it may not be saved "
                              "until that program lets it go.";
            return outcome;
        }
        if (e.IsBusy()) {
            outcome.message = "The dictionary " + userFile.string() +
                              " is in use by another program, so Numquill uses the factory "
                              "dictionary read-only for now.";
            return outcome;
        }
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
    const fs::path folder = userFile.parent_path().empty() ? fs::path(".") : userFile.parent_path();
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string DictionaryFile::CopyFactory() const {
    const fs::path folder = userFile.parent_path().empty() ? fs::path(".") : userFile.parent_path();
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        if (!fs::create_directories(folder, ec)) {
            return ec ? ec.message() : "the folder could not be made";
        }
        // The folder holds the user's own words.
        fs::permissions(folder, fs::perms::owner_all, ec);
    }

    Descriptor source{::open(factoryFile.c_str(), O_RDONLY | O_CLOEXEC)};
    if (source.fd < 0) {
        return "the factory dictionary " + factoryFile.string() + " cannot be read: " + ErrnoText();
    }

    // A temporary file beside the target, renamed into place once complete: the target
    // never holds half a copy. mkstemp makes it readable by the owner only.
    std::string temp = WithSuffix(userFile, ".new-XXXXXX").string();
    Descriptor target{::mkstemp(temp.data())};
    if (target.fd < 0) {
        return ErrnoText();
    }
    std::string why;
    std::vector<char> buffer(1 << 16);
    while (why.empty()) {
        const ssize_t got = ::read(source.fd, buffer.data(), buffer.size());
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno != EINTR) {
                why = "the factory dictionary cannot be read: " + ErrnoText();
            }
            continue;
        }
        if (!WriteAll(target.fd, buffer.data(), static_cast<std::size_t>(got))) {
            why = ErrnoText();
        }
    }
    if (why.empty() && ::fsync(target.fd) != 0) {
        why = ErrnoText();
    }
    if (why.empty() && ::rename(temp.c_str(), userFile.c_str()) != 0) {
        why = ErrnoText();
    }
    if (!why.empty()) {
        ::unlink(temp.c_str());
        return why;
    }
    SyncFolder(folder);
    return {};
}

fs::path DictionaryFile::MoveAside(std::string& why) const {
    const std::string base = userFile.string() + ".broken-" + TimeStamp();
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(WithSuffix(aside, "-journal"), ec); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    if (::rename(userFile.c_str(), aside.c_str()) != 0) {
        why = ErrnoText();
        return {};
    }
    // A journal left beside the new copy would be played into it.
    for (std::string_view suffix : kSideFiles) {
        const fs::path side = WithSuffix(userFile, suffix);
        if (fs::exists(side, ec)) {
            ::rename(side.c_str(), WithSuffix(aside, suffix).c_str());
        }
    }
    SyncFolder(userFile.parent_path().empty() ? fs::path(".") : userFile.parent_path());
    return aside;
}

}  // namespace nq
