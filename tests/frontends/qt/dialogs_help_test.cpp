/*
 * Runs the help window against the page that the build names in a macro and checks what a user
 * would see. The window gets a list of candidate paths and a box recorder; ShowHelp finds the
 * page, and its argument chooses between the settings chapter and the top.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTemporaryDir>

#include "frontends/qt/dialogs_fixtures.h"
#include "frontends/qt/help_window.h"

namespace nq::test {
namespace {

const QString kHelpPage = NUMQUILL_HELP_SOURCE;

TEST(HelpWindow, ShowsThePageAtItsSettingsChapterAndBackAtTheTop) {
    RecordingBoxes boxes;
    // The first path does not exist, so the page can only come from the second: a missing
    // candidate is passed over without a box.
    HelpWindow help(boxes, {"/nonexistent/help.htm", kHelpPage});

    help.ShowHelp(true);
    ASSERT_TRUE(help.isVisible());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(help.size(), QSize(800, 500));
    EXPECT_EQ(help.pos(), QPoint(100, 100));
    EXPECT_EQ(help.minimumSize(), help.maximumSize());  // not resizable
    EXPECT_EQ(help.source().toLocalFile(), QFileInfo(kHelpPage).absoluteFilePath());
    EXPECT_EQ(help.source().fragment(), "settings");
    EXPECT_EQ(help.windowTitle(), "Numquill Help");
    EXPECT_GT(help.verticalScrollBar()->value(), 0);  // the chapter is well down the page

    help.ShowHelp(false);
    EXPECT_TRUE(help.source().fragment().isEmpty());
    EXPECT_EQ(help.verticalScrollBar()->value(), 0);
    help.close();
}

TEST(HelpWindow, WithoutThePageABoxSaysWhereToFindIt) {
    RecordingBoxes boxes;
    QTemporaryDir empty;
    // Neither candidate will do: the first names a file missing from an empty folder, the second
    // is the folder itself.
    HelpWindow help(boxes, {empty.filePath("help.htm"), empty.path()});
    help.ShowHelp(false);
    EXPECT_FALSE(help.isVisible());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Numquill - Help");
    EXPECT_EQ(boxes.shown[0].text,
              "Could not open the help file, please open it through the Numquill shortcuts group");
}

TEST(HelpWindow, LooksBesideTheProgram) {
    const QStringList candidates = HelpWindow::HelpFileCandidates();
    ASSERT_GE(candidates.size(), 2);
    const QString folder = QCoreApplication::applicationDirPath();
    // cleanPath folds the "..", so a program in /usr/bin looks in /usr/share/numquill first.
    EXPECT_EQ(candidates[0], QDir::cleanPath(folder + "/../share/numquill/help.htm"));
    EXPECT_EQ(candidates[1], folder + "/help.htm");
}

}  // namespace
}  // namespace nq::test
