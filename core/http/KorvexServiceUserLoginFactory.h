#pragma once

#include "KorvexUserLoginFactory.h"

// Service staff log in through the IM server's staff login, not the platform's.
class KorvexServiceUserLoginFactory : public KorvexUserLoginFactory
{
};
