#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

#include "TestDataSet.h"

// The data set's users by JID. A merchant with 20,000 contacts asks for their details in
// batches of 50; searching the list for each made the test platform's share of a login grow
// with the square of the contacts, which benchmarks then charged to the client. Tests may
// change the data set at any time, so a hit is checked against the list and a miss looks again
// after re-indexing.
class TestUserIndex
{
public:
    // `data` must outlive the index.
    explicit TestUserIndex(const TestDataSet& data) : data_(data) {}

    const TestUserDetails* Find(const std::string& jid);

private:
    const TestUserDetails* FindIndexed(const std::string& jid) const;
    void Rebuild();

    const TestDataSet& data_;
    std::mutex lock_;
    std::unordered_map<std::string, size_t> positions_;
};
