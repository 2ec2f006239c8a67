/*
 * Answers questions about the category tree by scanning flat lists in which each child stores its
 * parent's id. Downward lookups filter one level by parent, and those that skip a level join the
 * results of the level between. Upward lookups find the child and follow its stored parent id, one
 * level at a time. The lists are not checked against each other when set, so a parent id may point
 * at nothing, and the upward lookups differ in how far they verify it.
 */
#include "CrmWorkOrderBasicData.h"

#include <algorithm>

namespace
{
// A linear scan; on a miss the output argument keeps what it held, so callers must look at the
// returned flag first.
template <typename Category>
bool FindFirst(const std::vector<Category>& categories, int id, Category& category)
{
    const auto found = std::find_if(categories.begin(), categories.end(),
                                    [id](const Category& c) { return c.id == id; });
    if (found == categories.end())
        return false;
    category = *found;
    return true;
}

// Names of the categories whose parent is `parent` (all of them for 0); the first entry of a
// repeated id keeps its name.
template <typename Category, typename ParentOf>
CrmWorkOrderBasicData::IdNames NamesUnder(const std::vector<Category>& categories, int parent, ParentOf parentOf)
{
    CrmWorkOrderBasicData::IdNames names;
    for (const Category& category : categories)
    {
        // 0 is the "no filter" value, so a real parent must not have id 0: asking for its children
        // would return the whole level.
        if (parent == 0 || parentOf(category) == parent)
            names.emplace(category.id, category.name);
    }
    return names;
}

// Joins the children of several parents, visited in ascending id order; no parents give an empty
// map.
template <typename Lookup>
CrmWorkOrderBasicData::IdNames UnionOver(const CrmWorkOrderBasicData::IdNames& parents, Lookup lookup)
{
    CrmWorkOrderBasicData::IdNames names;
    // map::merge moves over just the ids not yet present, so a child id found under two parents
    // keeps the name from the lower parent id. Parents 10 and 11 that both yield id 5 leave the
    // name found under 10.
    for (const auto& parent : parents)
        names.merge(lookup(parent.first));
    return names;
}

void SetName(wxString* name, const wxString& value)
{
    if (name)
        *name = value;
}
}

// Initialised at program start in no fixed order relative to other source files, so static
// initialisers elsewhere must not read it.
const std::map<int, wxString> CrmWorkOrderBasicData::sourceTypes = {
    {1, L"PC"},
    {2, L"客户端"},
};

void CrmWorkOrderBasicData::SetWorkOrderTypes(IdNames&& types)
{
    workOrderTypes_.insert(workOrderTypes_.end(), types.begin(), types.end());
}

CrmWorkOrderBasicData::IdNames CrmWorkOrderBasicData::GetWorkOrderTypes() const
{
    return IdNames(workOrderTypes_.begin(), workOrderTypes_.end());
}

bool CrmWorkOrderBasicData::IsOrderRelated(int type) const
{
    // Searches the list in the order it was filled, not by id, and stops at the first name that
    // matches exactly. With entries 3 and 7 both so named, in that order, 3 gives true and 7 gives
    // false.
    const auto found = std::find_if(workOrderTypes_.begin(), workOrderTypes_.end(),
                                    [](const auto& entry) { return entry.second == L"订单相关"; });
    return found != workOrderTypes_.end() && found->first == type;
}

int CrmWorkOrderBasicData::GetSourceType(const wxString& text) const
{
    for (const auto& source : sourceTypes)
    {
        if (source.second == text)
            return source.first;
    }
    return 0;
}

CrmWorkOrderBasicData::IdNames CrmWorkOrderBasicData::GetMainCategoriesForWorkOrderType(int type) const
{
    return NamesUnder(mainCategories_, type, [](const MainCategory& c) { return c.workOrderType; });
}

CrmWorkOrderBasicData::IdNames CrmWorkOrderBasicData::GetSecondaryCategoriesForMain(int main) const
{
    return NamesUnder(secondaryCategories_, main, [](const SecondaryCategory& c) { return c.mainCategory; });
}

// Goes through the main categories, so type 0 yields the secondary categories whose main category
// is listed, while GetSecondaryCategories yields all of them.
CrmWorkOrderBasicData::IdNames CrmWorkOrderBasicData::GetSecondaryCategoriesForWorkOrderType(int type) const
{
    return UnionOver(GetMainCategoriesForWorkOrderType(type),
                     [this](int main) { return GetSecondaryCategoriesForMain(main); });
}

CrmWorkOrderBasicData::IdNames CrmWorkOrderBasicData::GetThirdLevelCategoriesForSecondary(int secondary) const
{
    return NamesUnder(thirdLevelCategories_, secondary, [](const ThirdLevelCategory& c) { return c.secondaryCategory; });
}

CrmWorkOrderBasicData::IdNames CrmWorkOrderBasicData::GetThirdLevelCategoriesForMain(int main) const
{
    return UnionOver(GetSecondaryCategoriesForMain(main),
                     [this](int secondary) { return GetThirdLevelCategoriesForSecondary(secondary); });
}

// Two joins deep: type to main categories, then each main category to its secondary and on to its
// third-level ones.
CrmWorkOrderBasicData::IdNames CrmWorkOrderBasicData::GetThirdLevelCategoriesForWorkOrderType(int type) const
{
    return UnionOver(GetMainCategoriesForWorkOrderType(type),
                     [this](int main) { return GetThirdLevelCategoriesForMain(main); });
}

wxString CrmWorkOrderBasicData::GetMainCategoryName(int id) const
{
    MainCategory category;
    return FindMainCategory(id, category) ? category.name : wxString();
}

wxString CrmWorkOrderBasicData::GetSecondaryCategoryName(int id) const
{
    SecondaryCategory category;
    return FindSecondaryCategory(id, category) ? category.name : wxString();
}

wxString CrmWorkOrderBasicData::GetThirdLevelCategoryName(int id) const
{
    ThirdLevelCategory category;
    return FindThirdLevelCategory(id, category) ? category.name : wxString();
}

int CrmWorkOrderBasicData::GetRevisitTimeTypeForThirdLevelCategory(int id) const
{
    ThirdLevelCategory category;
    return FindThirdLevelCategory(id, category) ? category.revisitTimeType : UnspecifiedRevisitTime;
}

int CrmWorkOrderBasicData::GetSecondaryCategoryFromThridLevelCategory(int id, wxString* name) const
{
    ThirdLevelCategory thirdLevel;
    if (!FindThirdLevelCategory(id, thirdLevel))
    {
        SetName(name, wxString());
        return 0;
    }
    // Without a name there is nothing to read from the parent, so its lookup is skipped and the
    // stored id goes back unverified.
    if (!name)
        return thirdLevel.secondaryCategory;
    SecondaryCategory secondary;
    if (!FindSecondaryCategory(thirdLevel.secondaryCategory, secondary))
    {
        name->clear();
        return 0;
    }
    *name = secondary.name;
    return secondary.id;
}

int CrmWorkOrderBasicData::GetMainCategoryFromSecondaryCategory(int id, wxString* name) const
{
    SecondaryCategory secondary;
    if (!FindSecondaryCategory(id, secondary))
    {
        SetName(name, wxString());
        return 0;
    }
    if (!name)
        return secondary.mainCategory;
    MainCategory main;
    if (!FindMainCategory(secondary.mainCategory, main))
    {
        name->clear();
        return 0;
    }
    *name = main.name;
    return main.id;
}

int CrmWorkOrderBasicData::GetMainCategoryFromThirdLevelCategory(int id, wxString* name) const
{
    // For third-level 301 under secondary 31 under main 3 this yields 31, even when no secondary
    // category 31 is listed; that is why the next step looks 31 up.
    const int secondaryId = GetSecondaryCategoryFromThridLevelCategory(id, nullptr);
    SecondaryCategory secondary;
    if (secondaryId == 0 || !FindSecondaryCategory(secondaryId, secondary))
    {
        SetName(name, wxString());
        return 0;
    }
    return GetMainCategoryFromSecondaryCategory(secondaryId, name);
}

int CrmWorkOrderBasicData::GetWorkOrderTypeFromThirdLevelCategory(int id) const
{
    const int mainId = GetMainCategoryFromThirdLevelCategory(id, nullptr);
    MainCategory main;
    // The main id comes back unverified from the nullptr call above, so it is looked up here; an
    // unlisted one gives 0.
    if (mainId == 0 || !FindMainCategory(mainId, main))
        return 0;
    return main.workOrderType;
}

bool CrmWorkOrderBasicData::FindMainCategory(int id, MainCategory& category) const
{
    return FindFirst(mainCategories_, id, category);
}

bool CrmWorkOrderBasicData::FindSecondaryCategory(int id, SecondaryCategory& category) const
{
    return FindFirst(secondaryCategories_, id, category);
}

bool CrmWorkOrderBasicData::FindThirdLevelCategory(int id, ThirdLevelCategory& category) const
{
    return FindFirst(thirdLevelCategories_, id, category);
}
