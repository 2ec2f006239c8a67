/*
 * Checks that lines given to the log registry reach a log4cplus file encrypted, one entry each,
 * for as long as a stream object exists. The tests configure a file appender, log through the
 * registry rather than the stream, and decrypt the file to compare. The stream's own write and
 * read results are checked directly.
 */
#include "Log4cplus.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Encryptor.h"
#include "XmppLog4cplusStream.h"
#include "XmppLogRegistry.h"

using CoreXmpp::XmppLog4cplusStream;
using CoreXmpp::XmppLogRegistry;

namespace
{
void LogStreamToFile(const std::string& path)
{
    // The pattern writes the bare message and a line end, so that each line of the file can be
    // decrypted on its own.
    std::istringstream properties(
        "log4cplus.logger.XmppLog4cplusStream=INFO, FILE\n"
        "log4cplus.appender.FILE=log4cplus::FileAppender\n"
        "log4cplus.appender.FILE.File=" + path + "\n"
        "log4cplus.appender.FILE.layout=log4cplus::PatternLayout\n"
        "log4cplus.appender.FILE.layout.ConversionPattern=%m%n\n");
    log4cplus::PropertyConfigurator(properties).configure();
}

std::vector<wxString> DecryptedLines(const std::string& path)
{
    std::vector<wxString> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(Encryptor::DecryptLogText(wxString::FromUTF8(line)));
    return lines;
}
}

TEST(XmppLog4cplusStreamTest, OneEncryptedEntryPerLineWhileRegistered)
{
    {
        XmppLog4cplusStream stream;
        LogStreamToFile("xmpp.log");
        XmppLogRegistry::Log(XmppLogRegistry::Verbose, "connecting to 127.0.0.1:5222");
        XmppLogRegistry::Log(XmppLogRegistry::Error, "会话关闭");
    }
    // The stream's block has ended, so this line must not add a third entry to the file.
    XmppLogRegistry::Log(XmppLogRegistry::Error, "after the stream is gone");

    const std::vector<wxString> lines = DecryptedLines("xmpp.log");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "connecting to 127.0.0.1:5222");
    EXPECT_EQ(lines[1], wxString::FromUTF8("会话关闭"));
    std::ifstream raw("xmpp.log");
    const std::string text((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("connecting"), std::string::npos) << "lines reach the file encrypted only";
}

TEST(XmppLog4cplusStreamTest, WritesWholeAndCannotBeRead)
{
    XmppLog4cplusStream stream;
    std::size_t count = 0;
    // Starts at 7 so that the 0 expected below proves Write sets it.
    int error = 7;
    EXPECT_EQ(stream.Write("abc", 3, &count, &error), XmppLog4cplusStream::Success);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(error, 0);
    char buffer[4];
    EXPECT_EQ(stream.Read(buffer, sizeof buffer, &count, &error), XmppLog4cplusStream::Error);
    EXPECT_EQ(error, -1);
    EXPECT_TRUE(stream.IsOpen());
}
