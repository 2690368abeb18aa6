#pragma once

// What the fuzz targets share.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "dictionary/dictionary.h"

namespace nq::fuzz {

// A broken invariant stops the run where the fuzzer can report it.
inline void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// An empty dictionary in a file of its own for the whole run, removed at its end; in
// memory where there is a RAM disk (every word written is a transaction).
struct ScratchDictionary {
    explicit ScratchDictionary(const std::string& name) {
        const std::filesystem::path shm = "/dev/shm";
        file = (std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path()) /
               (name + "-" + std::to_string(getpid()) + ".dat");
        std::filesystem::remove(file);
        dictionary.CreateDictionary(file);
    }
    ~ScratchDictionary() {
        dictionary.closeDictionary();
        std::filesystem::remove(file);
    }
    ScratchDictionary(const ScratchDictionary&) = delete;
    ScratchDictionary& operator=(const ScratchDictionary&) = delete;

    std::filesystem::path file;
    Dictionary dictionary;
};

}  // namespace nq::fuzz
