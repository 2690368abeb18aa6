/*
 * Turns an errno value into a phrase, trying the portable error conditions first, then the quota
 * error, then the system's generic message.
 */
#include "platform/file_error_words.h"

#include <cerrno>
#include <system_error>

namespace nq {

std::string FileErrorWords(int error) {
    switch (static_cast<std::errc>(error)) {
        case std::errc::no_space_on_device:
            return "the disk is full";
        case std::errc::read_only_file_system:
            return "the disk is read-only";
        case std::errc::permission_denied:
        case std::errc::operation_not_permitted:
            return "you are not allowed to change or read it there (the file or its folder is "
                   "read-only for you)";
        case std::errc::no_such_file_or_directory:
            return "it does not exist";
        case std::errc::is_a_directory:
            return "it is a folder";
        case std::errc::file_too_large:
            return "the file would be larger than this system allows";
        default:
            break;
    }
#ifdef EDQUOT
    // std::errc has no name for this error and not every platform defines EDQUOT, hence the test
    // outside the switch.
    if (error == EDQUOT) {
        return "your share of the disk is used up";
    }
#endif
    // Zero means no error number was set, as after a write that returned 0; the generic message
    // for it would not describe a failure.
    return error != 0 ? std::generic_category().message(error) : "input/output error";
}

}  // namespace nq
