// The key sink against a real editor: text typed through the layout's keys,
// CapsLock left to the editor, and our own keys never taken by our own grabs.
#include "support/backend_fixture.h"

#include "platform/virtual_keys.h"

namespace nq::test {
namespace {

using X11KeySinkTest = X11BackendTest;

TEST_F(X11KeySinkTest, TypesTextThroughTheLayoutsKeys) {
    TypeText(U"Hello, World? 1+2=3; \"it's\" <ok> [a_b] {c|d} ~`!@#$%^&*()-/\\");
    EXPECT_EQ(EditorText(), "Hello, World? 1+2=3; \"it's\" <ok> [a_b] {c|d} ~`!@#$%^&*()-/\\");
}

TEST_F(X11KeySinkTest, LookupGivesKeyAndShiftLikeTheWindowsCall) {
    KeySink& sink = backend->Sink();
    EXPECT_EQ(sink.VkKeyScan(U'a'), 'A');
    EXPECT_EQ(sink.VkKeyScan(U'A'), (vk::ShiftBit << 8) | 'A');
    EXPECT_EQ(sink.VkKeyScan(U'1'), '1');
    EXPECT_EQ(sink.VkKeyScan(U'!'), (vk::ShiftBit << 8) | '1');
    EXPECT_EQ(sink.VkKeyScan(U' '), vk::Space);
    EXPECT_EQ(sink.VkKeyScan(U'.'), 190);
    EXPECT_EQ(sink.VkKeyScan(U'?'), (vk::ShiftBit << 8) | 191);
    EXPECT_EQ(sink.VkKeyScan(U'\u05d0'), -1);  // no Hebrew key in a US layout
}

TEST_F(X11KeySinkTest, CapsLockIsAppliedByTheEditorAsToTypedKeys) {
    user->SetCapsLock(true);
    TypeText(U"abC");
    user->SetCapsLock(false);
    EXPECT_EQ(EditorText(), "ABc");
}

TEST_F(X11KeySinkTest, OwnSpaceBackspaceAndEnterAreNeverCaptured) {
    ASSERT_TRUE(InstallRecorder([](int) { return true; }));
    backend->Keys().SetTypingKeysWanted(true);
    TypeText(U"a b\b");
    KeySink& sink = backend->Sink();
    for (const int key : {vk::Return, vk::Back, vk::Return}) {
        sink.SendKey(key, 0);
        sink.SendKey(key, vk::KeyUpFlag);
    }
    TypeText(U"c\nd");
    Loop(200);
    EXPECT_TRUE(seen.empty()) << seen.size() << " of our own key events came back";
    EXPECT_EQ(EditorText(), "a \nc\nd");
}

TEST_F(X11KeySinkTest, OwnKeysAndUserKeysInterleavedAtSpeed) {
    // The user's keypad presses arrive while we type: theirs are taken, ours pass.
    ASSERT_TRUE(InstallRecorder([](int vk) { return vk != vk::Space; }));
    backend->Keys().SetTypingKeysWanted(true);
    for (int i = 0; i < 100; ++i) {
        user->Press("KP5");
        user->Press("SPCE");
        TypeText(U"x ");
    }
    ASSERT_TRUE(LoopUntil([&] { return Downs().size() == 200; }, 5000))
        << Downs().size() << " " << EditorText();
    Loop(200);
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        expected += "x ";
    }
    // The user's Spaces were seen and passed on: where they land among ours is
    // up to the timing, so only their number is checked.
    const std::string text = EditorText();
    EXPECT_EQ(std::count(text.begin(), text.end(), 'x'), 100);
    EXPECT_EQ(std::count(text.begin(), text.end(), ' '), 200);
    EXPECT_EQ(Downs().size(), 200u);
}

TEST_F(X11KeySinkTest, NumLockKeyTogglesTheLockWithoutAKeyAnyoneCouldTake) {
    ASSERT_TRUE(InstallRecorder([](int) { return true; }));
    KeySink& sink = backend->Sink();
    ASSERT_TRUE(user->NumLockOn());
    sink.SendKey(vk::NumLock, vk::ExtendedKey);
    sink.SendKey(vk::NumLock, vk::ExtendedKey | vk::KeyUpFlag);
    Loop(50);
    EXPECT_FALSE(user->NumLockOn());
    sink.SendKey(vk::NumLock, vk::ExtendedKey);
    sink.SendKey(vk::NumLock, vk::ExtendedKey | vk::KeyUpFlag);
    Loop(50);
    EXPECT_TRUE(user->NumLockOn());
    EXPECT_TRUE(seen.empty());
}

}  // namespace
}  // namespace nq::test
