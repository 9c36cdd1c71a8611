#pragma once
#include "core/EventManager.h"
#include "ui/Tutorial.h"

namespace Vantorix::UI {

// A hint shown and hidden by the tutorial events carrying its id.
class TutorialObject : public Vantorix::Core::UI::Tutorial {
public:
    using EventParams = Vantorix::Managers::EventParams;

    template <class V>
    void Fields(V& v) {
        Tutorial::Fields(v);
    }

    void Setup() override;
    void OnDestroy() override;
    using Tutorial::Hide;
    using Tutorial::Show;
    void Show(const EventParams* _params);
    void Hide(const EventParams* _params);

private:
    bool Matches(const EventParams* _params) const;
    Vantorix::Managers::EventListener ShowListener();
    Vantorix::Managers::EventListener HideListener();
};

} // namespace Vantorix::UI
