#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

// A timed list of finger and key events that drives the input in headless runs and tests.
//
//   {"events": [
//     {"time": 0.5, "type": "down", "finger": 0, "x": 540, "y": 300},
//     {"time": 0.6, "type": "move", "finger": 0, "x": 640, "y": 300},
//     {"time": 0.7, "type": "up",   "finger": 0},
//     {"time": 1.0, "type": "key",  "key": "Space", "action": "press"},
//     {"time": 2.0, "type": "focus", "state": "lost"}
//   ]}
//
// Times are seconds of unscaled time from the start of the run. Positions are pixels (origin
// bottom left) with "x"/"y", or fractions of the screen with "u"/"v". "finger" defaults to 0,
// an "up" without a position lifts the finger where it is, "action" is "down", "up" or "press"
// (down, then up a frame later). A "focus" event tells what the window went through: "state" is
// "lost" or "gained" (the input focus), "minimized" or "restored".
//
// A recording adds what it takes to play the session again frame for frame:
//
//   {"build": "…", "seed": 7, "launch": ["--level", "Level02"],
//    "frames": [{"dt": 0.016666668, "count": 600, "width": 1080, "height": 1920}],
//    "events": [{"frame": 12, "time": 0.2, "type": "down", "finger": 0, "x": 540, "y": 300}, …]}
//
// "frames" are runs of frames with the same frame time (seconds, as the frame loop saw it) and
// screen size; "frame" counts frames from the first one played (0). Played by frame, an event
// is pushed at the start of that frame; otherwise by time as above.
struct InputScript {
    // More frames than any session records (over six months at 60 frames a second): a script
    // past it is refused, so frame numbers and counts stay far from their type's end.
    static constexpr long long kMaxFrames = 1'000'000'000;
    // The longest frame a script may hold; the frame loop clamps its own far below.
    static constexpr double kMaxFrameTime = 10.0;

    struct Step {
        double time = 0;
        enum class Type { Down, Move, Up, KeyDown, KeyUp, KeyPress, Focus } type = Type::Down;
        int finger = 0;
        bool hasPosition = false;
        bool normalized = false;
        glm::vec2 position{0.0f};
        std::string key; // the key, or a focus event's state
        long long frame = -1; // -1: none given
    };
    struct FrameRun {
        double dt = 0;
        long long count = 0;
        int width = 0, height = 0;
    };
    std::vector<Step> steps; // in time order
    std::string source;
    std::string build; // empty: none given
    std::optional<uint64_t> seed;
    std::vector<FrameRun> frames; // empty: none given
    // The host's options that shape the session besides the input (its own words), which a
    // replay has to be given the same.
    std::vector<std::string> launch;

    // The frames of all runs (at most the largest long long, however many runs were added).
    long long frameCount() const;
    // Appends one frame, joining it to the last run when it matches. A frame time that is not a
    // number, negative or past kMaxFrameTime is kept as the nearest the reader takes back.
    void AddFrame(double dt, int width, int height);
    // The script as the reader takes it back, one event a line.
    std::string ToJson() const;

    // Reads a script; false with one message naming the file, the JSON path and the fault.
    static bool Parse(const std::string& text, const std::string& sourceName, InputScript& out, std::string* error);
    static bool LoadFile(const std::string& path, InputScript& out, std::string* error);
};

} // namespace eng
