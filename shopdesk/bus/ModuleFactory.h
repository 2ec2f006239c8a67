#pragma once

#include <functional>
#include <map>

class UiUpdateBase;
class wxWindow;

// Builds the module of an id. Window modules take the application's top window of the moment
// as their parent; the others ignore it.
class ModuleFactory
{
public:
    using Creator = std::function<UiUpdateBase*(wxWindow* topWindow)>;

    explicit ModuleFactory(std::map<int, Creator> creators);

    // None for an id without a creator, or when building threw.
    UiUpdateBase* Create(int id, wxWindow* topWindow) const;
    // An empty creator removes the id.
    void SetCreator(int id, Creator creator);

private:
    std::map<int, Creator> creators_;
};
