#pragma once

#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "TestDataSet.h"

// Which merchant serves which buyer now: filled from the data set, changed by a buyer's chat
// message (a service starts), the end of a service and a taken-over transfer. Any thread.
class TestServeRegistry
{
public:
    explicit TestServeRegistry(const TestDataSet& data);

    bool IsServing(const std::string& sellerJid, const std::string& buyerJid) const;
    void StartService(const std::string& sellerJid, const std::string& buyerJid);
    // False when the seller did not serve the buyer.
    bool EndService(const std::string& sellerJid, const std::string& buyerJid);
    // The buyer goes from one merchant to the other.
    void Move(const std::string& fromJid, const std::string& toJid, const std::string& buyerJid);

private:
    mutable std::mutex lock_;
    std::set<std::pair<std::string, std::string>> serving_;
};
