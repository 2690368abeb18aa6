#include "shell/learn_form.h"

namespace nq {

LearnButtons LearnFormButtons(bool hasText, bool hasFile, bool running) {
    if (running) {
        return {false, false, false};
    }
    return {hasText || hasFile, true, true};
}

}  // namespace nq
