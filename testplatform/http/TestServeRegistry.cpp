/*
 * Keeps the pairs of seller and buyer in service as a set, where a pair's presence means that the
 * service is running. The constructor fills it from the data set, and later changes touch only
 * this set. Each method after that takes the same lock for its whole work.
 */
#include "TestServeRegistry.h"

TestServeRegistry::TestServeRegistry(const TestDataSet& data)
{
    for (const TestServedBuyer& served : data.servedBuyers)
    {
        if (served.serving)
            serving_.insert({served.sellerJid, served.buyerJid});
    }
}

bool TestServeRegistry::IsServing(const std::string& sellerJid, const std::string& buyerJid) const
{
    std::lock_guard<std::mutex> lock(lock_);
    return serving_.count({sellerJid, buyerJid}) != 0;
}

void TestServeRegistry::StartService(const std::string& sellerJid, const std::string& buyerJid)
{
    std::lock_guard<std::mutex> lock(lock_);
    serving_.insert({sellerJid, buyerJid});
}

bool TestServeRegistry::EndService(const std::string& sellerJid, const std::string& buyerJid)
{
    std::lock_guard<std::mutex> lock(lock_);
    // The erase count tells a service that ended from one that was not there.
    return serving_.erase({sellerJid, buyerJid}) != 0;
}

void TestServeRegistry::Move(const std::string& fromJid, const std::string& toJid, const std::string& buyerJid)
{
    std::lock_guard<std::mutex> lock(lock_);
    // One lock covers both steps, so no reader finds the buyer between merchants. The target gains
    // the buyer even if `fromJid` was not serving them.
    serving_.erase({fromJid, buyerJid});
    serving_.insert({toJid, buyerJid});
}
