#include "settings/ds_encrypt.h"

namespace nq {

std::optional<std::string> dsEncrypt::Encrypt(std::string_view mstext) const {
    std::string result;
    result.reserve(mstext.size());
    std::size_t p = 0;  // position in the key
    for (char c : mstext) {
        const int t = Position(c);
        if (t < 0) {
            return std::nullopt;
        }
        if (!key.empty()) {
            // The Beaufort step: the character as far before the key character as `c` is
            // after the alphabet's start. Applying it twice gives `c` back.
            const int kp = Position(key[p]);
            if (kp >= 0) {
                result += alphabet[(kp - t + kAlphabetSize) % kAlphabetSize];
            }
            p = (p + 1) % key.size();
        }
    }
    return result;
}

}  // namespace nq
