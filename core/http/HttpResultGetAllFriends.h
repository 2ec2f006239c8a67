#pragma once

#include <functional>
#include <vector>

#include "FriendUserInfo.h"
#include "IMsgResult.h"

// The friend list; a jid listed twice (friend and black list) becomes one friend with both
// groups.
class HttpResultGetAllFriends : public IMsgResult
{
public:
    using Callback = std::function<void(const wxString&)>;

    explicit HttpResultGetAllFriends(Callback callback) : callback_(std::move(callback)) {}

    void ParseInternalResult(const web::json::value& value) override;

    const std::vector<FriendUserInfo>& GetFriends() const { return friends_; }
    Callback GetCallback() const { return callback_; }

private:
    static wxString GroupName(int groupType);

    std::vector<FriendUserInfo> friends_;
    Callback callback_;
};
