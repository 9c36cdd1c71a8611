#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/SingletonComponent.h"
#include "data/GameData.h"
#include "upgrades/IncrementalProperty.h"

namespace Vantorix::IncrementalIdle {

// Sells the levels of the upgrade properties for coins and keeps the bought levels in the
// save data. The level tables belong to the tuning variables; the manager owns no copy.
class IncrementalManager : public Vantorix::Core::Utilities::SingletonComponent<IncrementalManager> {
public:
    using UpgradeListener = std::function<void(const std::string&, const IncrementalValue&)>;

    std::string m_CSVFile;

    template <class V>
    void Fields(V& v) { v("m_CSVFile", m_CSVFile); }

    // Listeners are called in the order added; the id lets the owner remove its own.
    int AddUpgradeListener(UpgradeListener listener);
    void RemoveUpgradeListener(int id);

    // The tuning list and the saved list; empty when the assets are absent.
    std::vector<IncrementalProperty>& m_IncrementalProperties();
    std::vector<Vantorix::Data::Local::IncrementalProperty>& m_PlayerPropertyData();

    void Init();
    void IncrementValue(const std::string& _propertyId);
    IncrementalProperty* GetProperty(const std::string& _propertyId);

private:
    IncrementalProperty* Find(const std::string& id);
    void UpdatePlayerData();
    std::vector<std::pair<int, UpgradeListener>> onPropertyUpgraded;
    int _nextListener = 1;
};

} // namespace Vantorix::IncrementalIdle
