// The program as a user starts it, on the offscreen platform.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "ui_fixtures.h"

namespace nq::test {
namespace {

// Gives each test a temporary home folder and points the program's settings, data and runtime
// folders into it. Copies started in one test therefore share files and a socket with each other,
// but not with a copy the user is running, and the folder is deleted with the fixture.
class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* sub : {"config", "data", "runtime"}) {
            ASSERT_TRUE(QDir(home.path()).mkpath(sub));
        }
        // The XDG standard asks that the runtime folder be open to its owner alone, so group and
        // others get no rights here.
        QFile::setPermissions(home.path() + "/runtime", QFileDevice::ReadOwner |
                                                            QFileDevice::WriteOwner |
                                                            QFileDevice::ExeOwner);
    }

    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        env.insert("XDG_RUNTIME_DIR", home.path() + "/runtime");
        return env;
    }

    void Launch(QProcess& process, const QStringList& arguments = {}) const {
        process.setProcessEnvironment(Environment());
        process.start(NUMQUILL_PROGRAM, arguments);
        ASSERT_TRUE(process.waitForStarted(5000));
    }

    // Runs the program to its end; its exit code.
    int Run(const QStringList& arguments, QByteArray* output = nullptr) const {
        QProcess process;
        Launch(process, arguments);
        EXPECT_TRUE(process.waitForFinished(10000));
        if (output != nullptr) {
            *output = process.readAllStandardOutput();
        }
        // exitCode() means something only after a normal exit, so a crash is reported as -1, apart
        // from the codes 0, 1 and 2 that the tests expect.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    QString SettingsFile() const { return home.path() + "/config/numquill/me.dat"; }

    QTemporaryDir home;
};

TEST_F(ProgramTest, TellsItsVersion) {
    QByteArray output;
    EXPECT_EQ(Run({"--version"}, &output), 0);
    EXPECT_EQ(output, "Numquill 1.0.0.1\n");
}

TEST_F(ProgramTest, HelpSaysWhatItIsAndWhereItsFilesLive) {
    QByteArray output;
    EXPECT_EQ(Run({"--help"}, &output), 0);
    const QString text = QString::fromUtf8(output);
    EXPECT_TRUE(text.contains("numeric keypad"));
    EXPECT_TRUE(text.contains(home.path() + "/config/numquill/me.dat")) << text.toStdString();
    EXPECT_TRUE(text.contains(home.path() + "/data/numquill/dic.dat")) << text.toStdString();
    // Asking for help must not count as a first start, which would write the settings file.
    EXPECT_FALSE(QFileInfo::exists(SettingsFile()));
}

TEST_F(ProgramTest, RefusesAnUnknownOption) {
    // 2 stands for a wrong command line; an import that fails on its file gives 1 instead.
    EXPECT_EQ(Run({"--frobnicate"}), 2);
}

TEST_F(ProgramTest, ASecondCopyHandsOverAndEndsWithoutTouchingTheSettings) {
    QProcess first;
    Launch(first);
    // The socket shows that the first copy can be reached. The settings file has to be there as
    // well, or the first copy might write it after the removal below and the check on the second
    // copy would fail.
    ASSERT_TRUE(WaitUntil([&] {
        return QFileInfo::exists(home.path() + "/runtime/numquill/numquill.sock") &&
               QFileInfo::exists(SettingsFile());
    }));
    QFile::remove(SettingsFile());

    EXPECT_EQ(Run({}), 0);
    EXPECT_FALSE(QFileInfo::exists(SettingsFile()));  // a first start would write it
    EXPECT_EQ(first.state(), QProcess::Running);

    // Told to end, the first copy runs its real exit.
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(10000));
    // A process killed by the signal would not report NormalExit, so this shows that the program
    // caught it and left by its own way out.
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

TEST_F(ProgramTest, ExportsAndImportsWordsWithoutADisplayWhileACopyRuns) {
    QProcess first;
    Launch(first);
    ASSERT_TRUE(WaitUntil([&] {
        return QFileInfo::exists(home.path() + "/runtime/numquill/numquill.sock") &&
               QFileInfo::exists(home.path() + "/data/numquill/dic.dat");
    }));

    // No display at all, and the words file of another computer.
    auto words = [&](const QStringList& arguments, QByteArray& out, QByteArray& err) {
        // Run() does not fit here: its environment selects the offscreen platform, while these
        // commands must work with no platform or display named at all.
        QProcess process;
        QProcessEnvironment env = Environment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            env.remove(name);
        }
        process.setProcessEnvironment(env);
        process.start(NUMQUILL_PROGRAM, arguments);
        EXPECT_TRUE(process.waitForFinished(20000));
        out = process.readAllStandardOutput();
        err = process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };
    const QString in = home.path() + "/in.tsv";
    QFile file(in);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# Numquill words, format 1\nZorkmid\t7\tadded\nthe\t1\tblocked\nbad line\n");
    file.close();
    QByteArray out;
    QByteArray err;
    EXPECT_EQ(words({"--import-words", in}, out, err), 0) << err.toStdString();
    EXPECT_EQ(out,
              "2 words merged (1 of them new), 1 line skipped: line 4 does not hold three fields "
              "(word, priority, state) apart by tabs.\n");

    const QString exported = home.path() + "/out.tsv";
    EXPECT_EQ(words({"--export-words", exported}, out, err), 0) << err.toStdString();
    EXPECT_EQ(out, "2 words written to " + exported.toUtf8() + ".\n");
    QFile result(exported);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    const QByteArray text = result.readAll();
    result.close();
    // Export writes format 2, although the import above took format 1.
    EXPECT_TRUE(text.startsWith("# Numquill words, format 2\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\tblocked\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("Zorkmid\t7\tadded\n")) << text.toStdString();

    // A file that cannot be read gives exit code 1 and the reason on standard error; leaving out
    // the file name, as below, is a command line error and gives 2.
    EXPECT_EQ(words({"--import-words", home.path() + "/missing.tsv"}, out, err), 1);
    EXPECT_TRUE(err.startsWith("numquill: The file " + home.path().toUtf8() +
                               "/missing.tsv cannot be imported: it does not exist."))
        << err.toStdString();
    EXPECT_EQ(words({"--import-words"}, out, err), 2);

    // A backup restored lowers what it holds.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The dictionary holds Zorkmid at 7 by now. With --replace the file's 2 takes its place, which
    // the second export shows.
    file.write("# Numquill words, format 2\nZorkmid\t2\tadded\n");
    file.close();
    EXPECT_EQ(words({"--import-words", "--replace", in}, out, err), 0) << err.toStdString();
    EXPECT_EQ(out, "1 word restored.\n");
    EXPECT_EQ(words({"--export-words", exported}, out, err), 0) << err.toStdString();
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_TRUE(result.readAll().endsWith("Zorkmid\t2\tadded\n"));
    result.close();
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(10000));
}

}  // namespace
}  // namespace nq::test
