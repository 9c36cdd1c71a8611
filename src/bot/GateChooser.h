#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

// How the player bot judges the gates of the row ahead. Pure: it sees what a player sees on
// the track (type, shown value, step, place) and says where to steer.
namespace Vantorix::Debug {

struct GateView {
    std::string type; // the gate type's name: "FireRate", "Range", "Year", ...
    float value = 0; // the shown value (bullets collected for a bullet gate)
    float step = 0; // what one hit adds
    float lateral = 0; // sideways offset from the runner's track centre, local units
    float ahead = 0; // distance ahead along the track
    int row = 0; // gates of one row share this
};

class GateChooser {
public:
    // Worth of passing a gate of this type with this value, in one common scale.
    static float Worth(const std::string& type, float value);
    // Worth once the shots that reach it until the runner gets there are counted in.
    static float ExpectedWorth(const GateView& g, float runSpeed, float shotsPerSecond);
    // Index into `gates` of the best gate of the nearest row ahead, or -1 when none is ahead.
    // `current` (an index or -1) keeps its pick unless another is clearly better.
    static int Choose(const std::vector<GateView>& gates, float runSpeed, float shotsPerSecond, int current = -1);
};

} // namespace Vantorix::Debug
