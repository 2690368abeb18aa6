#pragma once

#include <stdexcept>
#include <string>

namespace nq {

// A statement or file operation on the dictionary failed. The text is a sentence
// the user can be shown; `code` is SQLite's result code when SQLite failed, else 0.
class DictionaryError : public std::runtime_error {
  public:
    explicit DictionaryError(const std::string& what, int code = 0)
        : std::runtime_error(what), code(code) {}

    int Code() const { return code; }
    // The file was held by someone else: nothing is wrong with it.
    bool IsBusy() const;

  private:
    int code;
};

}  // namespace nq
