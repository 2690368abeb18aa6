// The clipboard against real owners and readers (xclip, the editor): reads that
// never block, every format saved and served again, and changes of hands counted.
#include "support/backend_fixture.h"

#include "platform/virtual_keys.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

namespace nq::test {
namespace {

using X11ClipboardTest = X11BackendTest;

// Polls a call that answers "busy" until the data is in, as the core does.
template <typename Call>
auto Poll(Call call, int timeoutMs = 3000) {
    // Starts without a value and is returned that way on a timeout, so a comparison with the
    // expected text fails instead of hanging.
    decltype(call()) result;
    // The assignment inside the condition keeps the very answer that ended the wait; the call is
    // not made once more to fetch it.
    LoopUntil([&] { return (result = call()).has_value(); }, timeoutMs);
    return result;
}

std::string MakeImage(std::size_t size) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The fixed seed gives the same bytes in every run. Beyond the signature they are noise, not a
    // picture that can be decoded: the tests compare bytes. A size below the signature's 8 bytes
    // gives the signature alone.
    std::mt19937 random(7);
    while (bytes.size() < size) {
        bytes += static_cast<char>(random() & 0xff);
    }
    return bytes;
}

// A window that keeps its selection on PRIMARY the way LibreOffice's own toolkit
// does: it answers a request for the selection at once, from what is selected,
// but its keys take a while to run (here 50 ms from the ping), and it answers a
// ping only after them.
class FakeSelectionWindow {
  public:
    // All set-up happens on the caller's thread, before the thread that runs the window starts.
    // From then on that thread alone talks to the connection, until the destructor has joined it.
    FakeSelectionWindow(const std::string& display, const char* windowClass,
                        const std::vector<const char*>& protocols)
        : dpy(XOpenDisplay(display.c_str())) {
        window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 200, 100, 0, 0, 0);
        // XClassHint has non-const fields, but XSetClassHint only reads them.
        XClassHint hint{const_cast<char*>("fake"), const_cast<char*>(windowClass)};
        XSetClassHint(dpy, window, &hint);
        std::vector<Atom> atoms;
        for (const char* name : protocols) {
            atoms.push_back(XInternAtom(dpy, name, False));
        }
        // The list of protocols is what sets the toolkits apart in the tests below: the one with
        // WM_TAKE_FOCUS is not to be read through its selection.
        XSetWMProtocols(dpy, window, atoms.data(), static_cast<int>(atoms.size()));
        XMapWindow(dpy, window);
        XSetSelectionOwner(dpy, XA_PRIMARY, window, CurrentTime);
        // The window must exist on the server before the constructor returns, because xdotool
        // looks it up by its id from another connection.
        XSync(dpy, False);
        thread = std::thread([this] { Run(); });
    }
    ~FakeSelectionWindow() {
        // The order matters: the thread uses the connection until its loop ends, so it is closed
        // after the join. The poll timeout of 5 ms lets the thread notice the flag even when no
        // event comes.
        stop = true;
        thread.join();
        XCloseDisplay(dpy);
    }
    FakeSelectionWindow(const FakeSelectionWindow&) = delete;
    FakeSelectionWindow& operator=(const FakeSelectionWindow&) = delete;

    Window Id() const { return window; }
    void Select(const std::string& text) {
        // Run holds the same mutex for a whole pass, so new text takes effect between two passes
        // and not in the middle of an answer.
        const std::lock_guard lock(mutex);
        selected = text;
    }
    // What the keys on their way will have selected once they have run.
    void SelectOnPing(const std::string& text) {
        const std::lock_guard lock(mutex);
        onPing = text;
    }

  private:
    void Run() {
        const Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
        const Atom ping = XInternAtom(dpy, "_NET_WM_PING", False);
        const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
        // One ping at a time is remembered; a later one replaces it and starts the 50 ms again.
        std::optional<XEvent> pingToAnswer;
        std::chrono::steady_clock::time_point keysRun;
        while (!stop) {
            pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
            // The short timeout also brings the loop round to the deadline of a waiting ping,
            // which no event announces.
            poll(&fd, 1, 5);
            const std::lock_guard lock(mutex);
            // The text changes before the ping is answered, under one lock. Whoever waits for the
            // answer and then asks gets the new text; whoever asks earlier gets the old.
            if (pingToAnswer && std::chrono::steady_clock::now() >= keysRun) {
                selected = onPing;
                XEvent answer = *pingToAnswer;
                // A ping is answered by sending the same message back to the root window, with the
                // root in its window field.
                answer.xclient.window = DefaultRootWindow(dpy);
                XSendEvent(dpy, DefaultRootWindow(dpy), False,
                           SubstructureNotifyMask | SubstructureRedirectMask, &answer);
                XFlush(dpy);
                pingToAnswer.reset();
            }
            // Everything pending is taken, because events already read into Xlib's queue would not
            // wake poll again.
            while (XPending(dpy)) {
                XEvent event;
                XNextEvent(dpy, &event);
                if (event.type == ClientMessage && event.xclient.message_type == protocols &&
                    static_cast<Atom>(event.xclient.data.l[0]) == ping) {
                    pingToAnswer = event;
                    keysRun = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
                } else if (event.type == SelectionRequest) {
                    const XSelectionRequestEvent& request = event.xselectionrequest;
                    XEvent notify{};
                    notify.xselection.type = SelectionNotify;
                    notify.xselection.requestor = request.requestor;
                    notify.xselection.selection = request.selection;
                    notify.xselection.target = request.target;
                    notify.xselection.time = request.time;
                    // None is a refusal. It stands when the target is not UTF8_STRING or when
                    // nothing is selected, so an empty selection looks like an owner with nothing
                    // to give.
                    notify.xselection.property = None;
                    if (request.target == utf8 && !selected.empty()) {
                        XChangeProperty(dpy, request.requestor, request.property, utf8, 8,
                                        PropModeReplace,
                                        reinterpret_cast<const unsigned char*>(selected.data()),
                                        static_cast<int>(selected.size()));
                        notify.xselection.property = request.property;
                    }
                    XSendEvent(dpy, request.requestor, False, NoEventMask, &notify);
                }
                XFlush(dpy);
            }
        }
    }

    Display* dpy;
    Window window = 0;
    std::mutex mutex;
    std::string selected;
    std::string onPing;
    std::atomic<bool> stop = false;
    std::thread thread;
};

TEST_F(X11ClipboardTest, SelectionOfLibreOfficesOwnToolkitIsReadAfterItsKeysHaveRun) {
    FakeSelectionWindow writer(session->Display(), "libreoffice-writer",
                               {"WM_DELETE_WINDOW", "_NET_WM_PING"});
    writer.Select("old");
    writer.SelectOnPing("new");
    // SelectionReadable depends on the window in front, so --sync waits until the fake one is
    // active.
    ASSERT_TRUE(session->Xdotool({"windowactivate", "--sync", std::to_string(writer.Id())}));
    Clipboard& clipboard = backend->ClipboardService();
    // Taken before the first request, to show at the end that neither read went through the
    // clipboard.
    const auto changes = clipboard.ChangeCount();
    ASSERT_TRUE(clipboard.SelectionReadable());
    clipboard.RequestSelected();
    // The window holds "old" until 50 ms after the ping, so "old" here would mean that the request
    // did not wait for the ping's answer.
    EXPECT_EQ(Poll([&] { return clipboard.Selected(); }), "new") << "read before the keys ran";
    // Now the ping empties the selection and the owner refuses the request. The result has to be
    // an empty text, not a missing one, which would keep Poll waiting until its timeout.
    writer.SelectOnPing("");
    clipboard.RequestSelected();
    EXPECT_EQ(Poll([&] { return clipboard.Selected(); }), "") << "nothing selected";
    EXPECT_EQ(clipboard.ChangeCount(), changes) << "the clipboard was left alone";
}

TEST_F(X11ClipboardTest, OtherWindowsSelectionIsCopied) {
    EXPECT_FALSE(backend->ClipboardService().SelectionReadable()) << "the editor";
    // Writer under GTK 3 answers a ping before its keys have run.
    FakeSelectionWindow gtk(session->Display(), "libreoffice-writer",
                            {"WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING"});
    ASSERT_TRUE(session->Xdotool({"windowactivate", "--sync", std::to_string(gtk.Id())}));
    // The window class is the same as in the test before and the protocols differ by WM_TAKE_FOCUS
    // alone, so the class cannot be what decides.
    EXPECT_FALSE(backend->ClipboardService().SelectionReadable());
}

TEST_F(X11ClipboardTest, ReadsTextAnotherProgramCopiedAndCountsTheChange) {
    Clipboard& clipboard = backend->ClipboardService();
    const auto before = clipboard.ChangeCount();
    ASSERT_TRUE(session->WriteClipboard("grüße from xclip"));
    // The write returning does not mean that our connection has heard of the new owner, so events
    // are run until the count moves. The next check then wants exactly one step.
    ASSERT_TRUE(LoopUntil([&] { return clipboard.ChangeCount() != before; }));
    EXPECT_EQ(clipboard.ChangeCount(), before + 1);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(Poll([&] { return clipboard.GetText(); }), "grüße from xclip");
    RecordProperty("text_read_ms", static_cast<int>(timer.elapsed()));
    // Asked directly, without Poll: the text must be at hand at once.
    EXPECT_EQ(clipboard.GetText(), "grüße from xclip");  // kept until the next change
}

TEST_F(X11ClipboardTest, OwnTextIsServedAndCountedOnce) {
    Clipboard& clipboard = backend->ClipboardService();
    const auto before = clipboard.ChangeCount();
    ASSERT_TRUE(clipboard.SetText("from us"));
    // Checked before any events are run: SetText itself has to count the change.
    EXPECT_EQ(clipboard.ChangeCount(), before + 1);
    Loop(100);  // the server's report of our own change does not count again
    EXPECT_EQ(clipboard.ChangeCount(), before + 1);
    EXPECT_EQ(clipboard.GetText(), "from us");
    EXPECT_EQ(session->ReadClipboard().out, "from us");
    // The text is plain ASCII, so its bytes are the same for the older STRING target as for UTF-8.
    EXPECT_EQ(session->ReadClipboard("STRING").out, "from us");
}

// Another program may empty the clipboard we hold (LibreOffice under GTK 3 does, in
// a copy made before it has heard that it lost the clipboard): a change, and one
// that leaves nothing to read.
TEST_F(X11ClipboardTest, EmptiedByAnotherProgramCountsAsAChangeToEmpty) {
    Clipboard& clipboard = backend->ClipboardService();
    ASSERT_TRUE(clipboard.SetText("from us"));
    EXPECT_FALSE(clipboard.IsEmpty());
    const auto before = clipboard.ChangeCount();
    {
        // A connection of its own plays the other program; the deleter closes it at the end of the
        // block.
        const std::unique_ptr<::Display, int (*)(::Display*)> other(
            XOpenDisplay(session->Display().c_str()), XCloseDisplay);
        ASSERT_TRUE(other);
        // Any client may set the owner to None. The server then tells the former owner, us, that
        // the selection is lost.
        XSetSelectionOwner(other.get(), XInternAtom(other.get(), "CLIPBOARD", False), None,
                           CurrentTime);
        XSync(other.get(), False);
    }
    ASSERT_TRUE(LoopUntil([&] { return clipboard.ChangeCount() != before; }));
    EXPECT_TRUE(clipboard.IsEmpty());
    EXPECT_EQ(clipboard.GetText(), "");
    // Being emptied must not be final: a new owner has to be noticed afterwards.
    ASSERT_TRUE(session->WriteClipboard("from xclip"));
    ASSERT_TRUE(LoopUntil([&] { return !clipboard.IsEmpty(); }));
}

TEST_F(X11ClipboardTest, EmptyClipboardGivesEmptySnapshotAndRestoresToNoOwner) {
    Clipboard& clipboard = backend->ClipboardService();
    EXPECT_EQ(clipboard.GetText(), "");
    // An empty clipboard has to give a snapshot without formats, which is different from no
    // snapshot, the answer that means busy.
    const auto empty = Poll([&] { return clipboard.Snapshot(); });
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->formats.empty());
    ASSERT_TRUE(clipboard.SetText(" "));
    // The clipboard is ours at this point, so restoring an empty snapshot has to give up
    // ownership, not serve an empty text.
    ASSERT_TRUE(clipboard.Restore(*empty));
    EXPECT_EQ(clipboard.GetText(), "");
    EXPECT_NE(session->ReadClipboard().status, 0);  // nobody owns it
}

TEST_F(X11ClipboardTest, ImageSurvivesSnapshotBorrowAndRestore) {
    Clipboard& clipboard = backend->ClipboardService();
    // Larger than one request: it comes and goes in pieces.
    const std::string image = MakeImage(700 * 1024);
    ASSERT_TRUE(session->WriteClipboard(image, "image/png"));
    ASSERT_TRUE(LoopUntil([&] { return clipboard.ChangeCount() > 0; }));

    QElapsedTimer timer;
    timer.start();
    const auto saved = Poll([&] { return clipboard.Snapshot(); });
    RecordProperty("snapshot_ms", static_cast<int>(timer.elapsed()));
    ASSERT_TRUE(saved);
    bool hasImage = false;
    for (const auto& [format, bytes] : saved->formats) {
        if (format == "image/png") {
            hasImage = true;
            // Compared inside EXPECT_TRUE so that a failure prints the size and not 700 KB of
            // binary data.
            EXPECT_TRUE(bytes == image) << "image of " << bytes.size() << " bytes";
        }
    }
    ASSERT_TRUE(hasImage);

    // Borrow the clipboard for a read-back, then give the image back.
    ASSERT_TRUE(clipboard.SetText(" "));
    // From here on we are the owner in place of xclip, so the reads below are served from the
    // bytes in the snapshot.
    ASSERT_TRUE(clipboard.Restore(*saved));
    const auto targets = session->ReadClipboard("TARGETS");
    EXPECT_NE(targets.out.find("image/png"), std::string::npos) << targets.out;
    const auto back = session->ReadClipboard("image/png");
    EXPECT_EQ(back.status, 0);
    EXPECT_TRUE(back.out == image) << "read back " << back.out.size() << " bytes";
}

TEST_F(X11ClipboardTest, CopyInTheEditorIsSeenAndRead) {
    Clipboard& clipboard = backend->ClipboardService();
    TypeText(U"hello wor");
    Loop(100);
    // Puts known content of ours there first, so that "wor" can come only from the editor's copy.
    // The count is read after it, because SetText counts as a change too.
    ASSERT_TRUE(clipboard.SetText(" "));
    const auto before = clipboard.ChangeCount();
    // Ctrl+Shift+Left selects back to the start of the word: of "hello wor" that is "wor".
    session->Xdotool({"key", "--clearmodifiers", "ctrl+shift+Left", "ctrl+c"});
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(LoopUntil([&] { return clipboard.ChangeCount() != before; }));
    EXPECT_EQ(Poll([&] { return clipboard.GetText(); }), "wor");
    RecordProperty("copy_landed_and_read_ms", static_cast<int>(timer.elapsed()));
}

TEST_F(X11ClipboardTest, PasteJustSentReadsTheCopyNotWhatIsPutBackAfterIt) {
    // Copy the selection, paste it over itself and put the user's clipboard
    // back at once, as the program does to collapse a selection.
    Clipboard& clipboard = backend->ClipboardService();
    KeySink& sink = backend->Sink();
    // Presses and releases Ctrl with one key, nested as a hand would do it: the key is up again
    // before Ctrl is.
    auto chord = [&](int key) {
        sink.SendKey(vk::Control, 0);
        sink.SendKey(key, 0);
        sink.SendKey(key, vk::KeyUpFlag);
        sink.SendKey(vk::Control, vk::KeyUpFlag);
    };
    TypeText(U"abc");
    // With the caret behind "abc", Shift+Left selects the "c", which is then copied and pasted
    // over itself.
    sink.SendKey(vk::Shift, 0);
    sink.SendKey(vk::Left, vk::ExtendedKey);
    sink.SendKey(vk::Left, vk::ExtendedKey | vk::KeyUpFlag);
    sink.SendKey(vk::Shift, vk::KeyUpFlag);
    ASSERT_TRUE(clipboard.SetText(" "));
    const auto before = clipboard.ChangeCount();
    chord(vk::KeyC);
    ASSERT_TRUE(LoopUntil([&] { return clipboard.ChangeCount() != before; }));
    chord(vk::KeyV);
    ClipboardContent saved;
    saved.formats.emplace_back("UTF8_STRING", "the user's");
    // Restore may refuse for now, so it is tried again for up to a second while events are run,
    // which also lets the paste be served.
    ASSERT_TRUE(LoopUntil([&] { return clipboard.Restore(saved); }, 1000));
    // If the paste had read the restored content, the "c" would have become "the user's" and the
    // text "abthe user's". Read last, since EditorText changes the clipboard itself.
    EXPECT_EQ(EditorText(), "abc");
}

}  // namespace
}  // namespace nq::test
