/*
 * Picks the login request by account type; only the seller's factory takes the proxy flag, as the
 * others send an empty path and body either way.
 */
#include "KorvexUserLoginFactory.h"

#include "KorvexBuyerLoginFactory.h"
#include "KorvexSellerLoginFactory.h"
#include "KorvexServiceUserLoginFactory.h"

std::shared_ptr<KorvexUserLoginFactory> KorvexUserLoginFactory::Create(IMType type, bool useProxy)
{
    if (type == IM_TYPE_SELLER)
        return std::make_shared<KorvexSellerLoginFactory>(useProxy);
    if (type == IM_TYPE_SERVICE_STAFF)
        return std::make_shared<KorvexServiceUserLoginFactory>();
    return std::make_shared<KorvexBuyerLoginFactory>();
}
