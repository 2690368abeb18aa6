/*
 * Serves the CLIPBOARD selection and reads it from other owners by polling. GetText and Snapshot
 * answer from our own content while we own the clipboard; otherwise they start conversions through
 * the reader and return nullopt until the callbacks have filled textRead or snapshotRead. The
 * counter in changes ties this together: a read remembers its value, and its result counts only
 * while the two still match. Own and OnEvent raise the counter, with ownChanges keeping our own
 * takeovers from being counted twice. Restore is polled too, because OwnerSettled may first have
 * to wait for the present owner.
 */
#include "platform/x11/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <cstring>

#include "platform/x11/x11_clipboard_format.h"

namespace nq::x11 {

namespace {

// Targets that describe the selection or act on it rather than hold data.
constexpr const char* kMetaTargets[] = {
    "TARGETS", "MULTIPLE",         "TIMESTAMP",       "SAVE_TARGETS",
    "DELETE",  "INSERT_SELECTION", "INSERT_PROPERTY", "_GTK_TEXT_BUFFER_CONTENTS"};

// The order is the preference of TextOf: the two targets that name UTF-8 are tried before the
// vaguer ones.
constexpr const char* kTextTargets[] = {"UTF8_STRING", "text/plain;charset=utf-8", "TEXT",
                                        "text/plain", "STRING"};

std::string Latin1ToUtf8(const std::string& latin1) {
    std::string utf8;
    for (const unsigned char c : latin1) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            // Two bytes are enough, as Latin-1 ends at U+00FF: 0xE9 gives 0xC0 | 3 = 0xC3, then
            // 0x80 | 0x29 = 0xA9.
            utf8 += static_cast<char>(0xc0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return utf8;
}

// The Latin-1 form of UTF-8 text, nullopt when a character has none.
std::optional<std::string> Utf8ToLatin1(const std::string& utf8) {
    std::string latin1;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            latin1 += static_cast<char>(c);
        } else if ((c == 0xc2 || c == 0xc3) && i + 1 < utf8.size()) {
            // The lead bytes 0xC2 and 0xC3 cover U+0080 to U+00FF, so two bits of the lead and six
            // of the next byte make the character: C3 A9 gives 0xC0 | 0x29 = 0xE9. The ++i also
            // steps over the second byte.
            latin1 += static_cast<char>(((c & 0x03) << 6) | (utf8[++i] & 0x3f));
        } else {
            // Any other lead byte means a character above U+00FF, such as the euro sign (E2 82
            // AC), or text cut off after its lead byte.
            return std::nullopt;
        }
    }
    return latin1;
}

// Picks by the order of kTextTargets, not by the order of the formats in the content. Entries with
// 16 or 32 bit items are passed over, and content without text gives "".
std::string TextOf(const ClipboardContent& content) {
    for (const char* wanted : kTextTargets) {
        for (const auto& [name, bytes] : content.formats) {
            const TargetFormat format = TargetFormat::Decode(name);
            if (format.target == wanted && format.format == 8) {
                return format.type == "STRING" ? Latin1ToUtf8(bytes) : bytes;
            }
        }
    }
    return {};
}

}  // namespace

// The owner and the reader are built from the clipboard atom, so that member must stay declared
// before them.
X11Clipboard::X11Clipboard(Connection& connection, X11Desktop& desktop)
    : connection(connection),
      clipboard(connection.Intern("CLIPBOARD")),
      owner(connection, clipboard),
      reader(connection, clipboard),
      selected(connection, desktop) {
    XFixesSelectSelectionInput(connection.Dpy(), connection.OwnWindow(), clipboard,
                               XFixesSetSelectionOwnerNotifyMask |
                                   XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
    XFlush(connection.Dpy());
    listener = connection.AddListener([this](XEvent& event) { OnEvent(event); });
}

X11Clipboard::~X11Clipboard() {
    // What we own goes when our connection closes: a clipboard manager, if one
    // runs, keeps it for the user.
    if (owner.Owns()) {
        // This runs while the listener is still registered, so changes of hands during the wait
        // are still counted.
        owner.HandOver(kHandOverMs);
    }
    connection.RemoveListener(listener);
}

void X11Clipboard::OnEvent(XEvent& event) {
    if (event.type != connection.XFixesEventBase() + XFixesSelectionNotify) {
        return;
    }
    const auto& notify = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
    if (notify.selection != clipboard) {
        return;
    }
    const bool ours = notify.subtype == XFixesSetSelectionOwnerNotify &&
                      (notify.owner == connection.OwnWindow() || notify.owner == None);
    // None counts as ours as well, because Own gives the selection up that way for empty content.
    // The timestamp then decides whether the change was really made here.
    if (ours) {
        const auto found =
            std::find(ownChanges.begin(), ownChanges.end(), notify.selection_timestamp);
        if (found != ownChanges.end()) {
            // Older entries go too, since their notices can no longer be expected: with 100, 120
            // and 140 stored, a notice for 120 leaves only 140.
            ownChanges.erase(ownChanges.begin(), found + 1);
            return;  // counted when we made it
        }
    }
    // The counter goes up before the reads are cancelled, so a callback that still runs finds its
    // remembered value out of date and stores nothing.
    ++changes;
    reader.CancelAll();  // what was being read belonged to the former owner
}

void X11Clipboard::CountOwnChange(Time time) {
    ownChanges.push_back(time);
    // Bounds the list if notices fail to match. A change whose entry was dropped here would be
    // counted a second time when its notice comes.
    while (ownChanges.size() > 16) {
        ownChanges.pop_front();
    }
    ++changes;
    reader.CancelAll();
}

bool X11Clipboard::HasOwner() {
    return XGetSelectionOwner(connection.Dpy(), clipboard) != None;
}

bool X11Clipboard::Own(ClipboardContent content) {
    const Time time = connection.ServerTime();
    if (content.formats.empty()) {
        // An empty clipboard is one without owner.
        if (HasOwner()) {
            XSetSelectionOwner(connection.Dpy(), clipboard, None, time);
            owner.Release();
            CountOwnChange(time);
        }
        return true;
    }
    // The change is counted only after the takeover succeeded; on failure the counter and the
    // reads under way stay as they were.
    if (!owner.Own(std::move(content), time)) {
        return false;
    }
    CountOwnChange(time);
    return true;
}

std::optional<std::string> X11Clipboard::GetText() {
    const Connection::CallBatch batch(connection);
    if (owner.Owns()) {
        return TextOf(owner.Content());
    }
    reader.CheckStalled();
    // One read serves every poll until the clipboard changes hands; a record from an earlier
    // change falls through and is replaced.
    if (textRead && textRead->change == changes) {
        if (textRead->done) {
            return textRead->text;
        }
        return std::nullopt;
    }
    if (!HasOwner()) {
        // Without an owner the answer is known at once: "" means no text, while nullopt means ask
        // again.
        return std::string();
    }
    StartTextRead();
    return std::nullopt;
}

void X11Clipboard::StartTextRead() {
    const std::uint64_t change = changes;
    // The record is set before the request goes out, so finish has something to fill however soon
    // it is called. The captured change value makes it ignore an answer that belongs to an earlier
    // owner.
    textRead = TextRead{change, false, {}};
    auto finish = [this, change](std::string text) {
        if (textRead && textRead->change == change) {
            textRead->done = true;
            textRead->text = std::move(text);
        }
    };
    reader.Convert(connection.Intern("UTF8_STRING"), [this, finish](auto data) {
        if (data && data->format == 8) {
            finish(std::move(data->bytes));
            return;
        }
        // Older owners only speak Latin-1; no text at all reads as "".
        reader.Convert(XA_STRING, [finish](auto latin1) {
            finish(latin1 && latin1->format == 8 ? Latin1ToUtf8(latin1->bytes) : std::string());
        });
    });
}

bool X11Clipboard::SetText(const std::string& text) {
    const Connection::CallBatch batch(connection);
    ClipboardContent content;
    content.formats.emplace_back("UTF8_STRING", text);
    content.formats.emplace_back("text/plain;charset=utf-8", text);
    content.formats.emplace_back(TargetFormat{"TEXT", "UTF8_STRING", 8}.Encode(), text);
    // The Latin-1 forms are offered only when the whole text fits: "é" gets them, but one euro
    // sign leaves just the three UTF-8 entries, so no requestor receives text with characters
    // missing.
    if (const auto latin1 = Utf8ToLatin1(text)) {
        content.formats.emplace_back("STRING", *latin1);
        content.formats.emplace_back(TargetFormat{"text/plain", "text/plain", 8}.Encode(), *latin1);
    }
    return Own(std::move(content));
}

std::optional<ClipboardContent> X11Clipboard::Snapshot() {
    const Connection::CallBatch batch(connection);
    if (owner.Owns()) {
        return owner.Content();
    }
    reader.CheckStalled();
    if (snapshotRead && snapshotRead->change == changes) {
        if (snapshotRead->done && !snapshotRead->failed) {
            return snapshotRead->content;
        }
        return std::nullopt;  // still coming in, or too large to keep
    }
    if (!HasOwner()) {
        // Empty content is a valid snapshot: Restore hands it to Own, which leaves the clipboard
        // without an owner again.
        return ClipboardContent{};
    }
    StartSnapshot();
    return std::nullopt;
}

void X11Clipboard::StartSnapshot() {
    const std::uint64_t change = changes;
    snapshotRead = SnapshotRead{};
    snapshotRead->change = change;
    reader.Convert(connection.Intern("TARGETS"), [this, change](auto data) {
        if (!snapshotRead || snapshotRead->change != change) {
            return;
        }
        std::vector<Atom> targets;
        if (data && data->format == 32) {
            // Xlib hands out 32 bit items as an array of long, which takes 8 bytes each on 64 bit
            // Linux, so the items must not be read as 32 bit integers.
            const auto* atoms = reinterpret_cast<const long*>(data->bytes.data());
            for (std::size_t i = 0; i < data->Items(); ++i) {
                targets.push_back(static_cast<Atom>(atoms[i]));
            }
        } else {
            targets.push_back(connection.Intern("UTF8_STRING"));  // an owner without TARGETS
        }
        std::vector<std::pair<Atom, std::string>> wanted;
        for (const Atom target : targets) {
            const std::string name = connection.AtomName(target);
            const bool meta = std::any_of(std::begin(kMetaTargets), std::end(kMetaTargets),
                                          [&](const char* m) { return name == m; });
            // An owner may list a target twice; reading it once keeps the snapshot free of
            // duplicates and its size honest.
            const bool seen = std::any_of(wanted.begin(), wanted.end(),
                                          [&](const auto& w) { return w.first == target; });
            if (!name.empty() && !meta && !seen) {
                wanted.emplace_back(target, name);
            }
        }
        // The full count must be in place before the first ReadTarget, or an early answer could
        // bring it to zero and end the snapshot with targets still to come.
        snapshotRead->pending = wanted.size();
        if (wanted.empty()) {
            snapshotRead->done = true;
            return;
        }
        for (const auto& [target, name] : wanted) {
            ReadTarget(target, name);
        }
    });
}

void X11Clipboard::ReadTarget(Atom target, const std::string& name) {
    const std::uint64_t change = changes;
    reader.Convert(target, [this, change, name](auto data) {
        if (!snapshotRead || snapshotRead->change != change) {
            return;
        }
        SnapshotRead& snap = *snapshotRead;
        if (data && !snap.failed) {
            snap.bytes += data->bytes.size();
            if (snap.bytes > kMaxSnapshotBytes) {
                // With a limit of 64 MiB, targets of 40 and 30 MiB fail at the second. What was
                // kept is dropped at once, and later answers only count down.
                snap.failed = true;
                snap.content = {};
            } else {
                const std::string type = connection.AtomName(data->type);
                snap.content.formats.emplace_back(TargetFormat{name, type, data->format}.Encode(),
                                                  std::move(data->bytes));
            }
        }
        // A target that brought no data counts as well; otherwise one refusal would keep the
        // snapshot busy until the clipboard changed hands.
        if (--snap.pending == 0) {
            snap.done = true;
        }
    });
}

// The first call for an owner only sends the request and returns false; later calls look at the
// result. If the answer came after 20 ms and a paste went out 60 ms ago, it is still false, and
// turns true once the paste is 100 ms old. After more than 300 ms from the first call it is true
// regardless.
bool X11Clipboard::OwnerSettled() {
    const auto now = std::chrono::steady_clock::now();
    if (settle && settle->change == changes) {
        reader.CheckStalled();
        const bool pasteRead =
            now - connection.LastPasteSent() >= std::chrono::milliseconds(kPasteSettleMs);
        return (settle->answered && pasteRead) ||
               now - settle->start > std::chrono::milliseconds(kSettleMs);
    }
    settle = Settle{changes, false, now};
    const std::uint64_t change = changes;
    reader.Convert(connection.Intern("TARGETS"), [this, change](auto) {
        if (settle && settle->change == change) {
            // Any outcome counts, even a refusal: what matters is that the request has been dealt
            // with, not what it returned.
            settle->answered = true;
        }
    });
    return false;
}

bool X11Clipboard::Restore(const ClipboardContent& content) {
    const Connection::CallBatch batch(connection);
    // Keys sent just before (a paste, above all) reach the application through
    // the input queue, later than our requests, and toolkits handle them later
    // still: taking the clipboard at once could make its paste read what we put
    // back. So wait until the owner has answered a request of ours and, after a
    // paste, a little longer.
    const Window current = XGetSelectionOwner(connection.Dpy(), clipboard);
    // With no owner, or with ourselves as owner, there is no other program to wait for.
    if (current != None && current != connection.OwnWindow() && !OwnerSettled()) {
        return false;  // busy: asked again in a moment
    }
    // Forgotten here so that a later Restore starts a wait of its own.
    settle.reset();
    return Own(content);
}

}  // namespace nq::x11
