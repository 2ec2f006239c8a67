#pragma once

#include <vector>

#include "IMHttpUserTaskResultBase.h"
#include "IMUserInfo.h"

// The users of a user-details reply, in reply order: an array for a batch, one object else.
class HttpUserQueryTaskResult : public IMHttpUserTaskResultBase
{
public:
    explicit HttpUserQueryTaskResult(bool batch) : batch_(batch) {}

    // The JSON library throws when "data" is not of the kind the query expects.
    void ParseData(const web::json::value& data) override;

    bool IsBatch() const { return batch_; }
    const std::vector<IMUserInfo>& GetUsers() const { return users_; }

private:
    static IMUserInfo ParseUser(const web::json::object& user);
    // Switches the keyword auto-reply from the merchant's own record of a single query.
    static void ApplyAutoReply(const web::json::object& user, const IMUserInfo& parsed);

    bool batch_;
    std::vector<IMUserInfo> users_;
};
