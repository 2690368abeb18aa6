/*
 * Calls the About box and the feedback mail with recorders, then reads back what those were given.
 * Feedback is followed down both paths: the opener succeeds and no box appears, or it fails and a
 * box gives the address instead.
 */
#include <gtest/gtest.h>

#include "frontends/qt/about_box.h"
#include "frontends/qt/dialogs_fixtures.h"
#include "frontends/qt/feedback.h"
#include "shell/version.h"

namespace nq::test {
namespace {

TEST(AboutBox, NamesTheVersionThenTheCredits) {
    RecordingBoxes boxes;
    ShowAbout(boxes);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Numquill");
    EXPECT_TRUE(boxes.shown[0].text.startsWith("Numquill 1.0.0.1\n"))
        << boxes.shown[0].text.toStdString();
    // Strictly longer than the version line, so something must follow it; the wording of the
    // credits is left open.
    EXPECT_GT(boxes.shown[0].text.size(), QString("Numquill 1.0.0.1\n").size());
}

TEST(Feedback, OpensANewMailWithTheSubject) {
    RecordingBoxes boxes;
    RecordingOpener opener;
    SendFeedback(opener.Opener(), boxes, "bugs@numquill.example.org");
    ASSERT_EQ(opener.opened.size(), 1u);
    const QUrl& mail = opener.opened[0];
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_EQ(mail.path(), "bugs@numquill.example.org");
    // FullyDecoded undoes percent-encoding, so the subject compares as plain text, blank included.
    EXPECT_EQ(mail.query(QUrl::FullyDecoded), "subject=Numquill bug/feedback");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(Feedback, WithoutAMailProgramABoxGivesTheAddress) {
    RecordingBoxes boxes;
    RecordingOpener opener;
    opener.succeed = false;
    SendFeedback(opener.Opener(), boxes, "bugs@numquill.example.org");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Numquill");
    EXPECT_EQ(boxes.shown[0].text,
              "Could not open a new email message window, please send your but/feedback to:\n"
              "bugs@numquill.example.org\nThank You");
}

}  // namespace
}  // namespace nq::test
