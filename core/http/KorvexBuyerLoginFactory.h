#pragma once

#include "KorvexUserLoginFactory.h"

// Buyers have no desktop login of their own.
class KorvexBuyerLoginFactory : public KorvexUserLoginFactory
{
};
