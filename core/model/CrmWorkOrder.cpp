/*
 * Works out a ticket's upper levels and work-order type from its third-level id at each call;
 * nullptr asks for the id without the name.
 */
#include "CrmWorkOrder.h"

int CrmWorkOrder::GetWorkOrderType(const CrmWorkOrderBasicData& basicData) const
{
    return basicData.GetWorkOrderTypeFromThirdLevelCategory(thirdLevelCategory_);
}

int CrmWorkOrder::GetMainCategory(const CrmWorkOrderBasicData& basicData) const
{
    return basicData.GetMainCategoryFromThirdLevelCategory(thirdLevelCategory_, nullptr);
}

int CrmWorkOrder::GetSecondaryCategory(const CrmWorkOrderBasicData& basicData) const
{
    return basicData.GetSecondaryCategoryFromThridLevelCategory(thirdLevelCategory_, nullptr);
}
