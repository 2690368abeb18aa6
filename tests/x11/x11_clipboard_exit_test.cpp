// What becomes of the user's clipboard when the program ends while it holds it.
#include "support/backend_fixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace nq::test {
namespace {

using X11ClipboardExitTest = X11BackendTest;

// A clipboard manager in a process of its own: when asked to save the clipboard
// it reads the target image/png from the owner and serves it from then on.
[[noreturn]] void RunClipboardManager(const std::string& display) {
    // The child needs a connection of its own: the parent's sockets are shared after a fork, and
    // requests from two processes would mix in one stream.
    Display* dpy = XOpenDisplay(display.c_str());
    if (!dpy) {
        // _exit skips the exit handlers and static destructors inherited from the parent, which
        // are the parent's to run.
        _exit(1);
    }
    // Never mapped: the window serves as the owner of the selections and as the place where the
    // converted image arrives.
    const Window window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    const Atom manager = XInternAtom(dpy, "CLIPBOARD_MANAGER", False);
    const Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    const Atom png = XInternAtom(dpy, "image/png", False);
    const Atom targets = XInternAtom(dpy, "TARGETS", False);
    const Atom saved = XInternAtom(dpy, "SAVED", False);
    // The test waits for this owner to appear, so it is set once every atom used below exists;
    // XSync makes sure that the server has it.
    XSetSelectionOwner(dpy, manager, window, CurrentTime);
    XSync(dpy, False);
    std::string image;
    XSelectionRequestEvent saveRequest{};
    while (true) {
        XEvent event;
        XNextEvent(dpy, &event);
        if (event.type == SelectionRequest) {
            XSelectionRequestEvent& request = event.xselectionrequest;
            // The property starts as None, which tells the requestor that its target was refused.
            // The branches below fill it in once they have written data, so a target other than
            // image/png and TARGETS is refused.
            XSelectionEvent reply{
                SelectionNotify, 0,    True,        dpy, request.requestor, request.selection,
                request.target,  None, request.time};
            if (request.selection == manager) {
                // Copied because event is overwritten in the next round, while the answer has to
                // wait for the SelectionNotify that this conversion brings.
                saveRequest = request;  // answered once the image is in
                XConvertSelection(dpy, clipboard, png, saved, window, CurrentTime);
                continue;
            }
            if (request.target == png) {
                XChangeProperty(dpy, request.requestor, request.property, png, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(image.data()),
                                static_cast<int>(image.size()));
                reply.property = request.property;
            } else if (request.target == targets) {
                // Xlib takes format 32 data as an array of long, even where long has 64 bits, and
                // counts it in items: hence the 2.
                const long list[] = {static_cast<long>(targets), static_cast<long>(png)};
                XChangeProperty(dpy, request.requestor, request.property, XA_ATOM, 32,
                                PropModeReplace, reinterpret_cast<const unsigned char*>(list), 2);
                reply.property = request.property;
            }
            XSendEvent(dpy, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
            XFlush(dpy);
        } else if (event.type == SelectionNotify && event.xselection.property == saved) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            // The length counts 32-bit units, so 1 << 24 allows 64 MiB in one read. True deletes
            // the property once it has been read to its end.
            XGetWindowProperty(dpy, window, saved, 0, 1 << 24, True, AnyPropertyType, &type,
                               &format, &items, &after, &data);
            image.assign(reinterpret_cast<const char*>(data), items);
            XFree(data);
            // Ownership is taken before the reply goes out, so a client that leaves on hearing the
            // reply leaves a clipboard that already has its new owner.
            XSetSelectionOwner(dpy, clipboard, window, CurrentTime);
            // Answers the request kept in saveRequest. The notification itself says that the save
            // is done; no data is written. When the request named no property, the target stands
            // in for it, as is the custom for old clients.
            XSelectionEvent reply{SelectionNotify,
                                  0,
                                  True,
                                  dpy,
                                  saveRequest.requestor,
                                  manager,
                                  saveRequest.target,
                                  saveRequest.property ? saveRequest.property : saveRequest.target,
                                  saveRequest.time};
            XSendEvent(dpy, saveRequest.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
            XFlush(dpy);
        }
    }
}

TEST_F(X11ClipboardExitTest, ContentWeHoldGoesAwayWithUsWhenNoManagerRuns) {
    ASSERT_TRUE(backend->ClipboardService().SetText("ours"));
    EXPECT_EQ(session->ReadClipboard().out, "ours");
    backend.reset();
    // xclip exits with an error when it gets no data, so a status other than zero shows that the
    // text went with the backend.
    EXPECT_NE(session->ReadClipboard().status, 0);  // no owner, no dangling owner either
}

TEST_F(X11ClipboardExitTest, ContentWeHoldIsHandedToAClipboardManager) {
    // The child stays in RunClipboardManager, which does not return, and so never reaches the
    // assertions below.
    const pid_t manager = fork();
    if (manager == 0) {
        RunClipboardManager(session->Display());
    }
    ASSERT_GT(manager, 0);
    const Atom managerSelection = XInternAtom(user->Dpy(), "CLIPBOARD_MANAGER", False);
    // Without this wait the backend could be closed before the child owns the manager selection,
    // and there would be nobody to hand the content to.
    ASSERT_TRUE(
        LoopUntil([&] { return XGetSelectionOwner(user->Dpy(), managerSelection) != None; }));
    const std::string image = "\x89PNG\r\n\x1a\n a small picture";
    ClipboardContent content;
    content.formats.emplace_back("image/png", image);
    ASSERT_TRUE(backend->ClipboardService().Restore(content));

    backend.reset();  // hands the content over before it goes
    // The backend is gone by now, so these bytes can come only from the copy that the manager
    // process made.
    const auto back = session->ReadClipboard("image/png");
    EXPECT_EQ(back.status, 0);
    EXPECT_EQ(back.out, image);
    // The manager loops for ever, so it is killed, then waited for so that it does not stay behind
    // as a zombie.
    kill(manager, SIGKILL);
    waitpid(manager, nullptr, 0);
}

TEST(X11BackendOpen, WithoutAnXDisplayTheUserIsToldWhy) {
    const char* display = std::getenv("DISPLAY");
    // Copied, since changing the environment may invalidate what getenv returned. Afterwards the
    // pointer only tells whether the variable was set at all.
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    std::string error;
    EXPECT_EQ(x11::X11Backend::Open(&error), nullptr);
    EXPECT_EQ(error,
              "Numquill needs an X11 session (or XWayland applications); no X display could be "
              "opened.");
    unsetenv("WAYLAND_DISPLAY");
    // A display that is named but does not answer gives another message than a missing one, with
    // the name in it.
    setenv("DISPLAY", ":9999", 1);  // nobody there
    EXPECT_EQ(x11::X11Backend::Open(&error), nullptr);
    EXPECT_NE(error.find("could not open the X display \":9999\""), std::string::npos) << error;
    if (display) {
        setenv("DISPLAY", saved.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

}  // namespace
}  // namespace nq::test
