/*
 * Works out which memory holds a process's arguments and environment, and shortens copy ranges so
 * that they stop before it.
 */
#include "ArgumentArea.h"

#include <sstream>
#include <vector>

namespace
{
// Fields counted from 1; the command in field 2 may hold blanks, so fields are counted after
// its ")".
const int StartStackField = 28;
const int ArgumentStartField = 48;
const int EnvironmentStartField = 50;
const int FieldsBeforeCommandEnd = 2;

std::vector<std::string> FieldsAfterCommand(const std::string& statText)
{
    std::vector<std::string> fields;
    // The last ")" is the one that counts, since the command may itself contain that character.
    const size_t commandEnd = statText.rfind(')');
    if (commandEnd == std::string::npos)
        return fields;
    std::istringstream words(statText.substr(commandEnd + 1));
    for (std::string word; words >> word;)
        fields.push_back(word);
    return fields;
}

uint64_t AddressField(const std::vector<std::string>& fields, int number)
{
    // The first field after the command is number 3, at index 0; field 28 is therefore at index
    // 25.
    const size_t index = static_cast<size_t>(number - FieldsBeforeCommandEnd - 1);
    if (index >= fields.size())
        return 0;
    try
    {
        return std::stoull(fields[index]);
    }
    catch (const std::exception&)
    {
        return 0;
    }
}
}

ArgumentArea::ArgumentArea(uint64_t start, uint64_t end)
    : start_(start)
    , end_(end)
{
}

uint64_t ArgumentArea::LowestStart(const std::string& statText)
{
    const std::vector<std::string> fields = FieldsAfterCommand(statText);
    uint64_t lowest = 0;
    for (int field : {StartStackField, ArgumentStartField, EnvironmentStartField})
    {
        const uint64_t address = AddressField(fields, field);
        if (address != 0 && (lowest == 0 || address < lowest))
            lowest = address;
    }
    return lowest;
}

uint64_t ArgumentArea::CopyableLength(uint64_t start, uint64_t length) const
{
    // An area without extent, such as a default-constructed one, holds nothing back.
    if (start_ >= end_)
        return length;
    if (start >= start_ && start < end_)
        return 0;
    // With an area starting at 1000, a range of 300 bytes from 900 is cut to 100. Subtracting
    // avoids the overflow that start + length could have.
    if (start < start_ && length > start_ - start)
        return start_ - start;
    return length;
}
