// The clipboard against real owners and readers (xclip, the editor): reads that
// never block, every format saved and served again, and changes of hands counted.
#include "support/backend_fixture.h"

#include "platform/virtual_keys.h"

#include <QElapsedTimer>
#include <random>

namespace nq::test {
namespace {

using X11ClipboardTest = X11BackendTest;

// Polls a call that answers "busy" until the data is in, as the core does.
template <typename Call>
auto Poll(Call call, int timeoutMs = 3000) {
    decltype(call()) result;
    LoopUntil([&] { return (result = call()).has_value(); }, timeoutMs);
    return result;
}

std::string MakeImage(std::size_t size) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    std::mt19937 random(7);
    while (bytes.size() < size) {
        bytes += static_cast<char>(random() & 0xff);
    }
    return bytes;
}

TEST_F(X11ClipboardTest, ReadsTextAnotherProgramCopiedAndCountsTheChange) {
    Clipboard& clipboard = backend->ClipboardService();
    const auto before = clipboard.ChangeCount();
    ASSERT_TRUE(session->WriteClipboard("grüße from xclip"));
    ASSERT_TRUE(LoopUntil([&] { return clipboard.ChangeCount() != before; }));
    EXPECT_EQ(clipboard.ChangeCount(), before + 1);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(Poll([&] { return clipboard.GetText(); }), "grüße from xclip");
    RecordProperty("text_read_ms", static_cast<int>(timer.elapsed()));
    EXPECT_EQ(clipboard.GetText(), "grüße from xclip");  // kept until the next change
}

TEST_F(X11ClipboardTest, OwnTextIsServedAndCountedOnce) {
    Clipboard& clipboard = backend->ClipboardService();
    const auto before = clipboard.ChangeCount();
    ASSERT_TRUE(clipboard.SetText("from us"));
    EXPECT_EQ(clipboard.ChangeCount(), before + 1);
    Loop(100);  // the server's report of our own change does not count again
    EXPECT_EQ(clipboard.ChangeCount(), before + 1);
    EXPECT_EQ(clipboard.GetText(), "from us");
    EXPECT_EQ(session->ReadClipboard().out, "from us");
    EXPECT_EQ(session->ReadClipboard("STRING").out, "from us");
}

TEST_F(X11ClipboardTest, EmptyClipboardGivesEmptySnapshotAndRestoresToNoOwner) {
    Clipboard& clipboard = backend->ClipboardService();
    EXPECT_EQ(clipboard.GetText(), "");
    const auto empty = Poll([&] { return clipboard.Snapshot(); });
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->formats.empty());
    ASSERT_TRUE(clipboard.SetText(" "));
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
            EXPECT_TRUE(bytes == image) << "image of " << bytes.size() << " bytes";
        }
    }
    ASSERT_TRUE(hasImage);

    // Borrow the clipboard for a read-back, then give the image back.
    ASSERT_TRUE(clipboard.SetText(" "));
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
    ASSERT_TRUE(clipboard.SetText(" "));
    const auto before = clipboard.ChangeCount();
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
    auto chord = [&](int key) {
        sink.SendKey(vk::Control, 0);
        sink.SendKey(key, 0);
        sink.SendKey(key, vk::KeyUpFlag);
        sink.SendKey(vk::Control, vk::KeyUpFlag);
    };
    TypeText(U"abc");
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
    ASSERT_TRUE(LoopUntil([&] { return clipboard.Restore(saved); }, 1000));
    EXPECT_EQ(EditorText(), "abc");
}

}  // namespace
}  // namespace nq::test
