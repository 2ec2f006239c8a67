#pragma once

#include <map>
#include <utility>
#include <vector>

#include <wx/string.h>

// Reference data for filling in a work order: creators and assignees, the kinds of urgency,
// customer, status and revisit time, the work-order types, and the three-level category tree
// (work-order type -> main -> secondary -> third-level category) with the lookups between the
// levels. Every lookup by id takes the first entry with that id; lists come back as maps
// ordered by id in which the first entry of a repeated id wins.
class CrmWorkOrderBasicData
{
public:
    struct MainCategory
    {
        int id = 0;
        wxString name;
        int workOrderType = 0;
    };

    struct SecondaryCategory
    {
        int id = 0;
        wxString name;
        int mainCategory = 0;
    };

    struct ThirdLevelCategory
    {
        int id = 0;
        wxString name;
        int revisitTimeType = 0;
        int secondaryCategory = 0;
    };

    using IdNames = std::map<int, wxString>;
    using IdNameList = std::vector<std::pair<int, wxString>>;

    // Where a work order comes from: 1 "PC", 2 "客户端".
    static const std::map<int, wxString> sourceTypes;
    static constexpr int UnspecifiedRevisitTime = -1;
    static constexpr int UnknownRevisitTime = 0;

    void SetOk(bool ok) { ok_ = ok; }
    bool IsOk() const { return ok_; }

    void SetLastCreatorId(int id) { lastCreatorId_ = id; }
    int GetLastCreatorId() const { return lastCreatorId_; }

    void SetAssignees(IdNameList&& assignees) { assignees_ = std::move(assignees); }
    IdNameList GetAssignees() const { return assignees_; }

    void SetCreators(IdNameList&& creators) { creators_ = std::move(creators); }
    IdNameList GetCreators() const { return creators_; }

    void SetUrgentTypes(IdNames&& types) { urgentTypes_ = std::move(types); }
    IdNames GetUrgentTypes() const { return urgentTypes_; }

    void SetCustomerTypes(IdNames&& types) { customerTypes_ = std::move(types); }
    IdNames GetCustomerTypes() const { return customerTypes_; }

    void SetStatusMap(IdNames&& statusMap) { statusMap_ = std::move(statusMap); }
    IdNames GetStatusMap() const { return statusMap_; }

    void SetRevisitTimeTypes(IdNames&& types) { revisitTimeTypes_ = std::move(types); }
    IdNames GetRevisitTimeTypes() const { return revisitTimeTypes_; }

    // Appends the entries in ascending id order; entries set before stay in the list.
    void SetWorkOrderTypes(IdNames&& types);
    IdNames GetWorkOrderTypes() const;
    // True when the first work-order type named "订单相关" has this id.
    bool IsOrderRelated(int type) const;

    void SetMainCategories(std::vector<MainCategory>&& categories) { mainCategories_ = std::move(categories); }
    void SetSecondaryCategories(std::vector<SecondaryCategory>&& categories) { secondaryCategories_ = std::move(categories); }
    void SetThirdLevelCategories(std::vector<ThirdLevelCategory>&& categories) { thirdLevelCategories_ = std::move(categories); }

    IdNames GetSourceTypes() const { return sourceTypes; }
    // The key of a source text, 0 when no source has exactly this text.
    int GetSourceType(const wxString& text) const;

    // A filter of 0 selects every category of the level.
    IdNames GetMainCategoriesForWorkOrderType(int type) const;
    IdNames GetMainCategories() const { return GetMainCategoriesForWorkOrderType(0); }
    IdNames GetSecondaryCategoriesForMain(int main) const;
    IdNames GetSecondaryCategories() const { return GetSecondaryCategoriesForMain(0); }
    IdNames GetSecondaryCategoriesForWorkOrderType(int type) const;
    IdNames GetThirdLevelCategoriesForSecondary(int secondary) const;
    IdNames GetThirdLevelCategories() const { return GetThirdLevelCategoriesForSecondary(0); }
    IdNames GetThirdLevelCategoriesForMain(int main) const;
    IdNames GetThirdLevelCategoriesForWorkOrderType(int type) const;

    // Empty for an unknown id.
    wxString GetMainCategoryName(int id) const;
    wxString GetSecondaryCategoryName(int id) const;
    wxString GetThirdLevelCategoryName(int id) const;

    // UnspecifiedRevisitTime for an unknown id.
    int GetRevisitTimeTypeForThirdLevelCategory(int id) const;

    // Without a name: the parent id stored in the child, known parent or not. With a name: the
    // parent's id and name, or 0 and an empty name when the child or the parent is unknown.
    int GetSecondaryCategoryFromThridLevelCategory(int id, wxString* name) const;
    int GetMainCategoryFromSecondaryCategory(int id, wxString* name) const;
    // 0 (and an empty name) unless both the third-level and its secondary category are known.
    int GetMainCategoryFromThirdLevelCategory(int id, wxString* name) const;
    int GetWorkOrderTypeFromThirdLevelCategory(int id) const;

private:
    bool FindMainCategory(int id, MainCategory& category) const;
    bool FindSecondaryCategory(int id, SecondaryCategory& category) const;
    bool FindThirdLevelCategory(int id, ThirdLevelCategory& category) const;

    bool ok_ = false;
    int lastCreatorId_ = 0;
    IdNameList assignees_;
    IdNameList creators_;
    IdNames urgentTypes_;
    IdNames customerTypes_;
    IdNames statusMap_;
    IdNameList workOrderTypes_;
    std::vector<MainCategory> mainCategories_;
    std::vector<SecondaryCategory> secondaryCategories_;
    std::vector<ThirdLevelCategory> thirdLevelCategories_;
    IdNames revisitTimeTypes_;
};
