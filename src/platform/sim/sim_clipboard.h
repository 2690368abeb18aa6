#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/clipboard.h"
#include "platform/sim/sim_clock.h"

namespace nq::sim {

// A clipboard with several formats that another program can hold for a while, and
// into which an application's copy lands after a delay, as on a real desktop.
class SimClipboard : public Clipboard {
  public:
    static constexpr const char* kText = "text/plain";

    explicit SimClipboard(SimClock& clock) : clock(clock) {}

    std::optional<std::string> GetText() override;
    bool SetText(const std::string& text) override;
    std::optional<ClipboardContent> Snapshot() override;
    bool Restore(const ClipboardContent& content) override;
    std::uint64_t ChangeCount() const override { return changes; }
    bool IsEmpty() override { return content.formats.empty(); }
    bool SelectionReadable() override { return selection && selection().has_value(); }
    void RequestSelected() override;
    std::optional<std::string> Selected() override { return selectedAnswer; }

    // What the foreground window has selected, when it can be read without a copy;
    // nullopt for a window that cannot be read so (set by the desktop).
    std::function<std::optional<std::string>()> selection;
    // The window does not answer a request for its selection.
    bool selectionSilent = false;

    // What the applications do to it.
    void AppCopy(const std::string& text);
    std::string AppPasteText() const;

    // Test controls.
    void HoldUntil(std::int64_t whenMs) { heldUntil = whenMs; }
    void SetCopyDelay(int ms) { copyDelayMs = ms; }
    // The next copies empty the clipboard and copy nothing, as an application does
    // that still believes it holds a clipboard it has lost.
    void EmptyOnNextCopies(int copies) { emptyingCopies = copies; }
    const ClipboardContent& Content() const { return content; }
    void SetContent(ClipboardContent c) {
        content = std::move(c);
        ++changes;
    }
    int FailedCalls() const { return failed; }

  private:
    bool Held();

    SimClock& clock;
    ClipboardContent content;
    std::uint64_t changes = 0;
    std::int64_t heldUntil = -1;
    int copyDelayMs = 0;
    int emptyingCopies = 0;
    int failed = 0;
    std::optional<std::string> selectedAnswer;
};

}  // namespace nq::sim
