#pragma once

#include <memory>
#include <vector>

#include "IMsgResult.h"
#include "UserInfo.h"

// The users a contact search found, as new records (not the registry's).
class SearchContactMessageResult : public IMsgResult
{
public:
    SearchContactMessageResult() = default;
    SearchContactMessageResult(const SearchContactMessageResult&) = default;
    SearchContactMessageResult& operator=(const SearchContactMessageResult&) = default;
    ~SearchContactMessageResult() override = default;

    using IMsgResult::ParseInternal;
    void ParseInternalResult(const web::json::value& value) override;
    // The records are shared, not copied.
    std::vector<std::shared_ptr<UserInfo>> GetUsers() const { return users_; }

protected:
    // Reads one found user.
    void ParseInternal(const web::json::object& object);

private:
    static IMUserInfo ReadUser(const web::json::object& object);

    std::vector<std::shared_ptr<UserInfo>> users_;
};
