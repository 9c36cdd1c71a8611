/*
 * Holds the data that describes an ending layout and exposes it to a field visitor; no layout is
 * computed here. A preset owns a list of object kinds, each with its own spacing, and adds the
 * settings that apply to the layout as a whole.
 */
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/AnimationCurve.h"
#include "platform/assets/Asset.h"
#include "platform/base/Ref.h"
#include "platform/scene/GameObject.h"

namespace Vantorix::RunnerGenerator::Ending {

// One kind of object of an ending layout.
struct BaseEndingObject {
    // The template is held by reference, so copying an entry copies the link and not the object.
    eng::Ref<eng::GameObject> ObjectTemplate;
    float ObjectPerRow = 0;
    float DistanceBetweenObjects = 0;
    glm::vec3 PositionOffset{0.0f};
    int Frequency = 0;
    float RowDistance = 0;

    // The entry has the same visitor interface as the preset, although it is a plain struct
    // without a base class.
    template <class V>
    void Fields(V& v) {
        v("ObjectTemplate", ObjectTemplate);
        v("ObjectPerRow", ObjectPerRow);
        v("DistanceBetweenObjects", DistanceBetweenObjects);
        v("PositionOffset", PositionOffset);
        v("Frequency", Frequency);
        v("RowDistance", RowDistance);
    }
};

// The layout data of an ending: what it is made of, and the marker of the best distance.
class GeneratorPreset : public eng::Asset {
public:
    // Entries are stored by value, and the counts and distances default to zero, so a new preset
    // describes an empty layout until it is filled.
    std::vector<BaseEndingObject> EndingObjects;
    eng::Ref<eng::GameObject> HighScoreObject;
    eng::Ref<eng::GameObject> PlatformObject;
    eng::Gradient ColorGradient;
    glm::vec3 EndingStartingPoint{0.0f};
    float DistanceBetweenPerRow = 0;
    int ObjectRowCount = 0;
    float DistanceBetweenPlatforms = 0;

    template <class V>
    void Fields(V& v) {
        v("EndingObjects", EndingObjects);
        v("HighScoreObject", HighScoreObject);
        v("PlatformObject", PlatformObject);
        v("ColorGradient", ColorGradient);
        v("EndingStartingPoint", EndingStartingPoint);
        v("DistanceBetweenPerRow", DistanceBetweenPerRow);
        v("ObjectRowCount", ObjectRowCount);
        v("DistanceBetweenPlatforms", DistanceBetweenPlatforms);
    }
};

} // namespace Vantorix::RunnerGenerator::Ending
