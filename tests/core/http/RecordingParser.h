#pragma once

#include <vector>

#include "IMsgResult.h"

// A reply parser that keeps what the pipeline handed it, and can be told to fail.
class RecordingParser : public IMsgResult
{
public:
    explicit RecordingParser(bool* destroyed = nullptr) : destroyed_(destroyed) {}
    ~RecordingParser() override
    {
        if (destroyed_ != nullptr)
            *destroyed_ = true;
    }

    void ParseInternalObject(const web::json::object& object) override
    {
        objects.push_back(web::json::value::object(std::vector<std::pair<utility::string_t, web::json::value>>(
            object.begin(), object.end())));
    }
    void ParseInternalResult(const web::json::value& value) override
    {
        values.push_back(value);
        if (fail)
            value.as_array();
    }

    std::vector<web::json::value> objects;
    std::vector<web::json::value> values;
    // The next parse meets a member of the wrong kind.
    bool fail = false;

private:
    bool* destroyed_;
};
