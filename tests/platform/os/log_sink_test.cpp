// The log: its file beside the standard error, kept under its cap.
#include "platform/log_sink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_folder.h"

namespace nq {
namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Past the cap the file makes way for a new one, and the lines before are kept in .1:
// the log never takes more than twice the cap of the user's disk.
TEST(LogFile, LinesGoToTheFileWhichStaysUnderItsCap) {
    const test::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "state" / "numquill" / "numquill.log";
    LogToFile(file);
    LogLine("the first line");
    EXPECT_EQ(Read(file), "numquill: the first line\n") << "its folder is made";

    const std::string line(1000, 'x');
    for (std::uintmax_t written = 0; written < 2 * kLogFileCap; written += line.size()) {
        LogLine(line);
    }
    LogLine("the last line");
    std::filesystem::path old = file;
    old += ".1";
    EXPECT_LE(std::filesystem::file_size(file), kLogFileCap);
    EXPECT_LE(std::filesystem::file_size(old), kLogFileCap + line.size() + 20);
    EXPECT_NE(Read(file).find("the last line"), std::string::npos);
    EXPECT_EQ(Read(old).find("the first line"), std::string::npos) << "only one old file is kept";
    LogToFile({});  // let go of the file before its folder goes
}

TEST(LogFile, TraceKindsAreSwitchedByName) {
    EXPECT_TRUE(ValidTraceKinds("keys,text,words"));
    EXPECT_FALSE(ValidTraceKinds("keys,mouse"));
    SetTraceKinds("text");
    EXPECT_TRUE(Tracing(Trace::Text));
    EXPECT_FALSE(Tracing(Trace::Keys));
    SetTraceKinds("all");
    EXPECT_TRUE(Tracing(Trace::Words));
    SetTraceKinds("");
    EXPECT_FALSE(Tracing(Trace::Text));
}

}  // namespace
}  // namespace nq
