#pragma once
#include <string>

#include "core/SingletonComponent.h"

namespace Vantorix::Managers {

// Turns tutorial show and hide requests into bus events for the tutorial objects.
class TutorialManager : public Vantorix::Core::Utilities::SingletonComponent<TutorialManager> {
public:
    void ShowTutorial(const std::string& _id);
    void HideTutorial(const std::string& _id);
};

} // namespace Vantorix::Managers
