#pragma once

#include <map>

#include "bus/ModuleFactory.h"

// The class built for each module id: one line per module in the source file.
class ModuleCatalogue
{
public:
    static std::map<int, ModuleFactory::Creator> Creators();
};
