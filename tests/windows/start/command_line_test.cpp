#include "base/name_text.h"
#include "support/qt_printers.h"
#include "windows/start/command_line.h"

#include <gtest/gtest.h>

namespace ostrilo {
namespace {

using Request = CommandLine::Request;

TEST(CommandLineTest, ReadsRequestsAndArchives) {
    struct Case {
        QByteArrayList arguments;
        Request request;
        QStringList archives;
        QString refused;
    };
    const Case table[] = {
        {{}, Request::OpenWindow, {}, {}},
        {{"a.zip", "/elsewhere/b.zip", "../c.zip"},
         Request::OpenWindow,
         {"/start/a.zip", "/elsewhere/b.zip", "/start/../c.zip"},
         {}},
        {{"--version"}, Request::ShowVersion, {}, {}},
        {{"a.zip", "--help"}, Request::ShowHelp, {}, {}},
        {{"-h"}, Request::ShowHelp, {}, {}},
        {{"--frobnicate", "--version"}, Request::ShowVersion, {}, {}},
        {{"a.zip", "--frobnicate", "-x"}, Request::Refuse, {}, "--frobnicate"},
        {{"--", "--help", "-"}, Request::OpenWindow, {"/start/--help", "/start/-"}, {}},
    };
    for (const Case& c : table) {
        const CommandLine line = readCommandLine(c.arguments, "/start");
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.request, c.request) << what;
        EXPECT_EQ(line.archives, c.archives) << what;
        EXPECT_EQ(line.refusedOption, c.refused) << what;
    }
}

TEST(CommandLineTest, AnArchiveNameThatIsNotUtf8KeepsItsBytes) {
    const CommandLine line = readCommandLine({"\x82\xA0.zip"}, "/start");
    ASSERT_EQ(line.archives.size(), 1);
    EXPECT_EQ(bytesFromText(line.archives.front()), "/start/\x82\xA0.zip");
}

TEST(CommandLineTest, VersionAndUsageTexts) {
    EXPECT_EQ(versionText(), "Ostrilo 1.12");
    EXPECT_TRUE(usageText().startsWith("Usage: ostrilo [ARCHIVE...]\n"));
}

} // namespace
} // namespace ostrilo
