#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <wx/app.h>

#include "IHttpFile.h"
#include "IMsg.h"
#include "IMsgResult.h"
#include "PumpUntil.h"
#include "WaitUntil.h"
#include "bus/UiCommand.h"
#include "bus/UiParamHttp.h"
#include "bus/UiParamHttpFile.h"
#include "bus/UiUpdateBase.h"
#include "delegates/MainUi.h"

// What one module saw of a message of the bus; answers are read during the dispatch, since
// the delegate frees them right after.
struct SeenAnswer
{
    int module = 0;
    int command = 0;
    int msgType = -1;
    bool httpOk = false;
    wxString errorText;
    wxString userJid;
    int fileStatus = -1;
    int fileErrorCode = 0;
    wxString filePath;
    // The kind a transfer keeps for its answer ("file_download_type" or "file_upload_type").
    wxString fileKept;
};

// A module that records every message reaching it and lets a test look into answers while
// they still exist.
class AnswerRecorder : public UiUpdateBase
{
public:
    using Inspect = std::function<void(IMsg*)>;

    AnswerRecorder(std::vector<SeenAnswer>& seen, Inspect inspect) : seen_(seen), inspect_(std::move(inspect)) {}

    bool Update(UiParam* param) override
    {
        // Its own creation is not what a test looks for.
        if (param->GetCommand() == UI_CMD_CREATE)
            return true;
        // As the program's modules do: the next case's recorder is built afresh, never handed
        // this one, whose record is gone with its case.
        if (param->GetCommand() == UI_CMD_CLOSE)
        {
            Close();
            return true;
        }
        SeenAnswer answer;
        answer.module = GetModuleId();
        answer.command = param->GetCommand();
        answer.userJid = param->GetParam("userjid");
        if (auto* http = dynamic_cast<UiParamHttp*>(param))
            ReadAnswer(http->GetAnswer(), answer);
        if (auto* file = dynamic_cast<UiParamHttpFile*>(param))
            ReadFile(file->GetFile(), answer);
        seen_.push_back(answer);
        return true;
    }

    void Close() override
    {
        MainUi::Instance()->RemoveModule(this);
        delete this;
    }

    // Registers a recorder for `id` and builds it, so answers have somewhere to go.
    static AnswerRecorder* Install(int id, std::vector<SeenAnswer>& seen, Inspect inspect = nullptr)
    {
        auto built = std::make_shared<AnswerRecorder*>(nullptr);
        MainUi::Instance()->GetFactory().SetCreator(id, [&seen, inspect, built](wxWindow*) {
            *built = new AnswerRecorder(seen, inspect);
            return *built;
        });
        UiParam create({id, UI_CMD_CREATE});
        MainUi::Instance()->Dispatch(&create);
        return *built;
    }

private:
    static void ReadFile(IHttpFile* file, SeenAnswer& answer)
    {
        if (const auto result = file->GetResult())
        {
            answer.fileStatus = result->GetStatus();
            answer.fileErrorCode = result->GetErrorCode();
        }
        answer.filePath = file->GetFilePath();
        answer.fileKept = file->GetParam("file_download_type") + file->GetParam("file_upload_type");
    }

    void ReadAnswer(IMsg* message, SeenAnswer& answer)
    {
        answer.msgType = message->GetMsgType();
        if (IMsgResult* result = message->GetMsgResult())
        {
            answer.httpOk = result->IsHttpOk();
            answer.errorText = result->GetErrorInfo();
        }
        if (inspect_)
            inspect_(message);
    }

    std::vector<SeenAnswer>& seen_;
    Inspect inspect_;
};

