#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HttpRequestTaskResult.h"
#include "IMHttpRequestTaskResult.h"
#include "IMsgResult.h"

// Runs a reply parser over a reply text through the engine's own envelope code, catching
// what the engine's worker catches and writing the error texts it writes, so a parser table
// shows what the window will read without a server round trip per case.
class ReplyFeeder
{
public:
    static constexpr const char* DataErrorText = "数据格式错误";
    static constexpr const char* UnreachableText = "暂时无法连接服务器，请稍后重试";
    // Stands for a reply without a "data" member.
    static constexpr const char* NoData = "";

    // An IM server reply: the envelope around `data` (JSON text), with `extra` members
    // (JSON text of members, without braces) beside it.
    static void Im(IMsgResult& parser, const std::string& data, const std::string& extra = std::string())
    {
        std::string reply = R"({"responsecode":"x200","errorinfo":"")";
        if (!data.empty())
            reply += R"(,"data":)" + data;
        if (!extra.empty())
            reply += "," + extra;
        reply += "}";
        Run(parser, [&] {
            IMHttpRequestTaskResult result(&parser);
            result.ParseValue(web::json::value::parse(reply));
        });
    }

    // What the engine writes: nothing for a parsed reply, its data-format text for a reply
    // the parser refused, and its transport text for an envelope without "data".
    static wxString ExpectedErrorText(bool parsed, const std::string& data)
    {
        if (parsed)
            return wxString();
        return wxString::FromUTF8(data.empty() ? UnreachableText : DataErrorText);
    }

    // A platform login server reply: the whole body goes to the parser.
    static void Platform(IMsgResult& parser, const std::string& body)
    {
        Run(parser, [&] {
            HttpRequestTaskResult result(&parser);
            result.ParseValue(web::json::value::parse(body));
        });
    }

private:
    static void Run(IMsgResult& parser, const std::function<void()>& parse)
    {
        try
        {
            parse();
        }
        catch (const web::json::json_exception&)
        {
            parser.SetErrorInfo(wxString::FromUTF8(DataErrorText));
        }
        catch (const std::exception&)
        {
            parser.SetErrorInfo(wxString::FromUTF8(UnreachableText));
        }
    }
};

// One row of a parser table: the "data" text, whether the reply parses, and what the
// parsed reply must show.
template <typename Parser>
struct ParserCase
{
    const char* name;
    std::string data;
    bool parsed;
    std::function<void(const Parser&)> check;
};

// Feeds every row to a fresh parser from `make` as an IM reply. A failed row must carry
// the data-format text; a parsed one no error text at all.
template <typename Parser>
void RunParserCases(const std::function<std::unique_ptr<Parser>()>& make, const std::vector<ParserCase<Parser>>& cases,
                    bool platformReply = false)
{
    for (const ParserCase<Parser>& row : cases)
    {
        SCOPED_TRACE(row.name);
        std::unique_ptr<Parser> parser = make();
        if (platformReply)
            ReplyFeeder::Platform(*parser, row.data);
        else
            ReplyFeeder::Im(*parser, row.data);
        EXPECT_EQ(parser->IsHttpOk(), row.parsed);
        EXPECT_EQ(parser->GetErrorInfo(), ReplyFeeder::ExpectedErrorText(row.parsed, row.data));
        if (row.parsed && row.check)
            row.check(*parser);
    }
}

template <typename Parser>
std::function<std::unique_ptr<Parser>()> MakeParser()
{
    return [] { return std::make_unique<Parser>(); };
}
