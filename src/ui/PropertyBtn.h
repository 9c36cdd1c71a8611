#pragma once
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/CoreButton.h"

namespace Vantorix::UI {

// Offers the next level of one upgrade property for coins: its price, the value it brings, the
// level reached so far, and one of four looks (affordable, too expensive, free, maxed out).
// Pressing buys through the incremental manager.
class PropertyBtn : public eng::Component {
public:
    eng::Ref<Vantorix::Core::UI::CoreButton> m_Btn;
    std::vector<eng::Ref<eng::Image>> m_Icons;
    eng::Ref<eng::GameObject> m_ValidState;
    eng::Ref<eng::GameObject> m_InValidState;
    eng::Ref<eng::GameObject> m_FreeState;
    eng::Ref<eng::GameObject> m_MaxState;
    std::vector<eng::Ref<eng::Text>> m_CostTexts;
    std::vector<eng::Ref<eng::Text>> m_PropertyNameTexts;
    std::vector<eng::Ref<eng::Text>> m_ValueTexts;
    std::vector<eng::Ref<eng::Text>> m_LevelTexts;
    std::string m_PropertyId;
    bool m_AutoUpdate = false;
    bool m_PrettyValue = false;

    template <class V>
    void Fields(V& v) {
        v("m_Btn", m_Btn);
        v("m_Icons", m_Icons);
        v("m_ValidState", m_ValidState);
        v("m_InValidState", m_InValidState);
        v("m_FreeState", m_FreeState);
        v("m_MaxState", m_MaxState);
        v("m_CostTexts", m_CostTexts);
        v("m_PropertyNameTexts", m_PropertyNameTexts);
        v("m_ValueTexts", m_ValueTexts);
        v("m_LevelTexts", m_LevelTexts);
        v("m_PropertyId", m_PropertyId);
        v("m_AutoUpdate", m_AutoUpdate);
        v("m_PrettyValue", m_PrettyValue);
    }

    void OnFirstFrame() override;
    void OnFrame() override;
    virtual void OnClick();

    // The look now shown (one of the four state objects), for tools and the bot.
    eng::GameObject* shownState() const;
    // Refreshes look and texts from the property and the balance.
    virtual void UpdateState();

protected:
    virtual void IncrementValue(bool _isRewarded);
    virtual void SetStates(eng::GameObject* _stateObj);
    virtual void UpdateCostTexts(const std::string& _text);
    virtual void UpdatePropertyNameTexts(const std::string& _text);
    virtual void UpdateValueTexts(const std::string& _text);
    virtual void UpdateLevelTexts(const std::string& _text);
};

// The button the screens use; the same behaviour under its own name.
class IncrementalPropertyButton : public PropertyBtn {
public:
    template <class V>
    void Fields(V& v) {
        PropertyBtn::Fields(v);
    }
};

} // namespace Vantorix::UI
