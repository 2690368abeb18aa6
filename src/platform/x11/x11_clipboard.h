#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "platform/clipboard.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/x11_selected_text.h"
#include "platform/x11/x11_selection_owner.h"
#include "platform/x11/x11_selection_reader.h"

namespace nq::x11 {

// The CLIPBOARD selection. Reading another owner's data takes a round trip to
// that owner, so a read starts the request and answers "busy" (empty optional)
// until the data has come in; the core polls while it lets the event loop run.
// What was read is kept until the clipboard changes hands, which XFIXES tells us.
class X11Clipboard : public Clipboard {
  public:
    // A snapshot larger than this is not taken: the read-back is skipped instead
    // of holding (and serving again) that much.
    static constexpr std::size_t kMaxSnapshotBytes = 64u << 20;
    // Taking the clipboard back from another owner waits for its answer to a
    // request of ours, and after a paste also this long, so that the application
    // reads the copy it pastes, not what we put back (see Restore)...
    static constexpr int kPasteSettleMs = 100;
    // ...but never longer than this.
    static constexpr int kSettleMs = 300;
    // How long a clipboard manager may take to save our content at exit.
    static constexpr int kHandOverMs = 2000;

    X11Clipboard(Connection& connection, X11Desktop& desktop);
    ~X11Clipboard() override;
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    std::optional<std::string> GetText() override;
    bool SetText(const std::string& text) override;
    std::optional<ClipboardContent> Snapshot() override;
    bool Restore(const ClipboardContent& content) override;
    std::uint64_t ChangeCount() const override { return changes; }
    bool IsEmpty() override { return !HasOwner(); }
    bool SelectionReadable() override { return selected.Readable(); }
    void RequestSelected() override { selected.Request(); }
    std::optional<std::string> Selected() override { return selected.Result(); }

  private:
    struct TextRead {
        std::uint64_t change = 0;
        bool done = false;
        std::string text;
    };
    struct SnapshotRead {
        std::uint64_t change = 0;
        bool done = false;
        bool failed = false;
        std::size_t pending = 0;
        std::size_t bytes = 0;
        ClipboardContent content;
    };

    // True once the current owner, another program, has answered a request of
    // ours, or has kept us waiting too long.
    bool OwnerSettled();
    void OnEvent(XEvent& event);
    // Takes the clipboard with our own content (nothing: no owner at all).
    bool Own(ClipboardContent content);
    // Counts a change of hands that we made ourselves, before XFIXES reports it.
    void CountOwnChange(Time time);
    bool HasOwner();
    void StartTextRead();
    void StartSnapshot();
    void ReadTarget(Atom target, const std::string& name);
    void FinishTarget();

    Connection& connection;
    Atom clipboard;
    SelectionOwner owner;
    SelectionReader reader;
    X11SelectedText selected;
    std::uint64_t changes = 0;
    std::deque<Time> ownChanges;
    std::optional<TextRead> textRead;
    std::optional<SnapshotRead> snapshotRead;
    struct Settle {
        std::uint64_t change = 0;
        bool answered = false;
        std::chrono::steady_clock::time_point start;
    };
    std::optional<Settle> settle;
    int listener = 0;
};

}  // namespace nq::x11
