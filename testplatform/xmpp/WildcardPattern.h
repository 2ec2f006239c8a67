#pragma once

#include <string>

// A text pattern in which "*" stands for any run of characters (ids the client generates);
// every other character stands for itself.
class WildcardPattern
{
public:
    explicit WildcardPattern(std::string pattern);

    bool Matches(const std::string& text) const;

private:
    std::string pattern_;
};
