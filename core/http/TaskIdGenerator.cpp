#include "TaskIdGenerator.h"

#include "PubTools.h"

std::string TaskIdGenerator::Generate()
{
    return PubTools::GenerateUUID().utf8_string();
}
