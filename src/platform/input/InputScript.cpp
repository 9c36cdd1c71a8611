/*
 * Reads, checks and writes input scripts as JSON, and gathers the frame runs of a recording. Parse
 * walks the document with small helpers that throw Fail at the first problem; it catches that
 * itself and turns it into an error text with the source name and the JSON path. The checks hold
 * what playback relies on: events in time order, and finger moves and lifts only for a finger that
 * is down. AddFrame limits its values to the ranges ParseFrames accepts, and ToJson writes the
 * same keys that Parse reads.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/base/Files.h"
#include "platform/input/InputEvent.h"
#include "platform/input/Touch.h"
#include "platform/serialize/ContentError.h"
#include "platform/serialize/JsonFile.h"

namespace eng {

namespace {

using json = nlohmann::json;

// Thrown by the helpers and caught in Parse, so it never leaves this file. The message starts with
// the JSON path, as in "/events/3/time: missing".
struct Fail {
    std::string message;
};

// For error messages only; whatever matches no test is reported as null.
const char* TypeOf(const json& j) {
    if (j.is_number()) return "number";
    if (j.is_string()) return "string";
    if (j.is_boolean()) return "boolean";
    if (j.is_array()) return "array";
    if (j.is_object()) return "object";
    return "null";
}

double Number(const json& j, const std::string& path) {
    if (!j.is_number()) throw Fail{path + ": expected number, got " + TypeOf(j)};
    const double v = j.get<double>();
    if (!std::isfinite(v)) throw Fail{path + ": not a finite number"};
    return v;
}
// Positions are floats: a finite double past their range would turn into an infinite finger.
float Coordinate(const json& j, const std::string& path) {
    const double v = Number(j, path);
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) throw Fail{path + ": out of range for a position"};
    return static_cast<float>(v);
}
// No conversion takes place: a number where text belongs is an error.
std::string String(const json& j, const std::string& path) {
    if (!j.is_string()) throw Fail{path + ": expected string, got " + TypeOf(j)};
    return j.get<std::string>();
}

// An object with no key outside `allowed` (`at` is its JSON path; "" for the root).
void KnownKeys(const json& j, const std::string& at, const std::set<std::string>& allowed) {
    // Fields are looked up by name afterwards, which needs an object; any other type is refused
    // here.
    if (!j.is_object()) throw Fail{(at.empty() ? "/" : at) + ": expected object, got " + std::string(TypeOf(j))};
    for (auto& [k, v] : j.items())
        if (!allowed.count(k)) throw Fail{at + "/" + k + ": unknown key '" + k + "'"};
}

long long WholeNumber(const json& j, const std::string& path) {
    // Counts past 2^53 would not survive a double anyway; a recording is far shorter.
    const double v = Number(j, path);
    // The test is on the value, so 3.0 passes as 3 while 3.5 and -1 are refused.
    if (v < 0 || v > 9007199254740992.0 || v != std::floor(v)) throw Fail{path + ": expected a whole number >= 0"};
    return static_cast<long long>(v);
}

// Reads the runs of equal frames. Each stands for count frames in a row with the same time and
// screen size, so a steady recording stays short.
void ParseFrames(const json& frames, InputScript& script) {
    if (!frames.is_array()) throw Fail{"/frames: expected array, got " + std::string(TypeOf(frames))};
    static const std::set<std::string> allowed{"dt", "count", "width", "height"};
    long long total = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::string at = "/frames/" + std::to_string(i);
        const json& f = frames[i];
        KnownKeys(f, at, allowed);
        // Checked before the lookups below, because indexing a const json object with a missing
        // key is undefined.
        for (const char* k : {"dt", "count", "width", "height"})
            if (!f.contains(k)) throw Fail{at + "/" + k + ": missing"};
        InputScript::FrameRun run;
        run.dt = Number(f["dt"], at + "/dt");
        if (run.dt < 0) throw Fail{at + "/dt: expected a frame time of 0 seconds or more"};
        // The same limit that AddFrame cuts recorded frame times to.
        if (run.dt > InputScript::kMaxFrameTime)
            throw Fail{at + "/dt: a frame time of more than " + std::to_string(static_cast<int>(InputScript::kMaxFrameTime)) + " seconds"};
        run.count = WholeNumber(f["count"], at + "/count");
        if (run.count < 1) throw Fail{at + "/count: expected at least one frame"};
        // Each run is at most 2^53 and the total so far at most the bound: no overflow.
        total += run.count;
        // Checked after each run, so the error names the run that crosses the limit.
        if (total > InputScript::kMaxFrames)
            throw Fail{at + "/count: the frame runs add up to more than " + std::to_string(InputScript::kMaxFrames) + " frames"};
        for (const char* k : {"width", "height"}) {
            const long long v = WholeNumber(f[k], at + "/" + k);
            if (v < 1 || v > 65536) throw Fail{at + "/" + k + ": expected a screen size from 1 to 65536 pixels"};
            (k[0] == 'w' ? run.width : run.height) = static_cast<int>(v);
        }
        script.frames.push_back(run);
    }
}

} // namespace

// The reverse of FocusStateName. Parse uses it to check a state and PollInput to turn a focus step
// back into a window event.
std::optional<InputEvent::Window> FocusStateOf(const std::string& name) {
    using W = InputEvent::Window;
    if (name == "lost") return W::FocusLost;
    if (name == "gained") return W::FocusGained;
    if (name == "minimized") return W::Minimized;
    if (name == "restored") return W::Restored;
    return std::nullopt;
}

// The recorder stores this name as the step's key, so each name must stay one that FocusStateOf
// knows.
const char* FocusStateName(InputEvent::Window w) {
    using W = InputEvent::Window;
    switch (w) {
    case W::FocusLost: return "lost";
    case W::FocusGained: return "gained";
    case W::Minimized: return "minimized";
    case W::Restored: return "restored";
    }
    // Reached only by a value outside the enum.
    return "lost";
}

// The total over all runs, capped at the largest long long instead of overflowing; runs with a
// count of 0 or less add nothing. Runs of 300 and 20 give 320.
long long InputScript::frameCount() const {
    constexpr long long kMost = std::numeric_limits<long long>::max();
    long long n = 0;
    for (const FrameRun& r : frames)
        if (r.count > 0) n = r.count > kMost - n ? kMost : n + r.count;
    return n;
}

void InputScript::AddFrame(double dt, int width, int height) {
    // Kept readable: the frame loop runs a frame of no time for a broken one.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    // From here the values are forced into the ranges that ParseFrames demands, so that the frame
    // entries of a recording are not refused for their time or size.
    dt = std::min(dt, kMaxFrameTime);
    width = std::clamp(width, 1, 65536);
    height = std::clamp(height, 1, 65536);
    // Times are compared exactly, so replay gets the very same values. Three frames of 0.02 and
    // one of 0.03 at the same size make two runs, with counts 3 and 1.
    if (!frames.empty() && frames.back().dt == dt && frames.back().width == width && frames.back().height == height) {
        if (frames.back().count < std::numeric_limits<long long>::max()) ++frames.back().count;
        return;
    }
    frames.push_back({dt, 1, width, height});
}

// The outer layout is put together by hand to give each run and event its own line, while dump
// takes care of escaping. The ordered json type keeps the keys in the order they are set here.
std::string InputScript::ToJson() const {
    using ojson = nlohmann::ordered_json;
    std::string out = "{\n";
    // Empty parts are left out. For build this is required, as Parse refuses an empty one.
    if (!build.empty()) out += "  \"build\": " + ojson(build).dump() + ",\n";
    if (seed) out += "  \"seed\": " + std::to_string(*seed) + ",\n";
    if (!launch.empty()) out += "  \"launch\": " + ojson(launch).dump() + ",\n";
    if (!frames.empty()) {
        out += "  \"frames\": [";
        for (size_t i = 0; i < frames.size(); ++i) {
            const FrameRun& r = frames[i];
            ojson j{{"dt", r.dt}, {"count", r.count}, {"width", r.width}, {"height", r.height}};
            // The comma goes before each entry but the first, so none trails after the last.
            out += (i ? ",\n    " : "\n    ") + j.dump();
        }
        out += "\n  ],\n";
    }
    // Written even without steps, since Parse insists on the key.
    out += "  \"events\": [";
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& st = steps[i];
        ojson j;
        // A negative frame means the step is timed by the clock alone. It has to be left out,
        // because the reader accepts no negative frame.
        if (st.frame >= 0) j["frame"] = st.frame;
        j["time"] = st.time;
        using T = Step::Type;
        const bool keyEvent = st.type == T::KeyDown || st.type == T::KeyUp || st.type == T::KeyPress;
        j["type"] = keyEvent ? "key" : st.type == T::Focus ? "focus" : st.type == T::Down ? "down" : st.type == T::Move ? "move" : "up";
        if (st.type == T::Focus) {
            j["state"] = st.key;
        } else if (keyEvent) {
            j["key"] = st.key;
            j["action"] = st.type == T::KeyDown ? "down" : st.type == T::KeyUp ? "up" : "press";
        } else {
            j["finger"] = st.finger;
            // A lift may have no position; without the keys it is read back the same way.
            if (st.hasPosition) {
                // Keeps the kind of coordinates: u and v are fractions of the screen, x and y are
                // pixels.
                j[st.normalized ? "u" : "x"] = st.position.x;
                j[st.normalized ? "v" : "y"] = st.position.y;
            }
        }
        out += (i ? ",\n    " : "\n    ") + j.dump();
    }
    out += steps.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

// Fills out only when the whole text is good; on any error it is left untouched, false is returned
// and error, if given, says why.
bool InputScript::Parse(const std::string& text, const std::string& sourceName, InputScript& out, std::string* error) {
    auto fail = [&](const std::string& m) {
        if (error) *error = sourceName + ": " + m;
        return false;
    };
    json root;
    try {
        root = ParseJsonText(text, sourceName);
    } catch (const ContentError& e) {
        // Passed on as it is, not through fail, which would put the source name in front.
        if (error) *error = e.what();
        return false;
    }
    // Built aside and moved to out at the end, so a failure halfway leaves nothing half read
    // behind.
    InputScript script;
    script.source = sourceName;
    try {
        KnownKeys(root, "", {"events", "build", "seed", "frames", "launch"});
        if (root.contains("build")) {
            script.build = String(root["build"], "/build");
            if (script.build.empty()) throw Fail{"/build: empty"};
        }
        if (root.contains("seed")) {
            const json& seed = root["seed"];
            // Read as an integer and not through Number, because a seed may use all 64 bits and a
            // double would round those above 2^53. Negative numbers and 1.0 are refused.
            if (!seed.is_number_unsigned()) throw Fail{"/seed: expected a whole number 0.." + std::to_string(UINT64_MAX)};
            script.seed = seed.get<uint64_t>();
        }
        // Read before the events, wherever it stands in the file, because the frame of each event
        // is checked against the total.
        if (root.contains("frames")) ParseFrames(root["frames"], script);
        if (root.contains("launch")) {
            const json& launch = root["launch"];
            if (!launch.is_array()) throw Fail{"/launch: expected array, got " + std::string(TypeOf(launch))};
            for (size_t i = 0; i < launch.size(); ++i) script.launch.push_back(String(launch[i], "/launch/" + std::to_string(i)));
        }
        if (!root.contains("events")) throw Fail{"/events: missing"};
        const json& events = root["events"];
        if (!events.is_array()) throw Fail{"/events: expected array, got " + std::string(TypeOf(events))};
        static const std::set<std::string> allowed{"time", "frame", "type", "finger", "x", "y", "u", "v", "key", "action", "state"};
        // Which fingers are down after the events read so far. A finger may still be down when the
        // script ends.
        std::map<int, bool> fingerDown;
        double lastTime = 0;
        long long lastFrame = 0;
        const long long frameCount = script.frameCount();
        for (size_t i = 0; i < events.size(); ++i) {
            const std::string at = "/events/" + std::to_string(i);
            const json& e = events[i];
            KnownKeys(e, at, allowed);
            Step st;
            if (!e.contains("time")) throw Fail{at + "/time: missing"};
            st.time = Number(e["time"], at + "/time");
            if (st.time < 0) throw Fail{at + "/time: negative time " + std::to_string(st.time)};
            // Playback walks the steps with a single index and stops at the first one not due, so
            // order is required. Equal times are fine.
            if (st.time < lastTime) throw Fail{at + "/time: earlier than the event before it"};
            lastTime = st.time;
            if (e.contains("frame")) {
                st.frame = WholeNumber(e["frame"], at + "/frame");
                // Compared with the last event that had a frame; events without one may stand
                // between.
                if (st.frame < lastFrame) throw Fail{at + "/frame: earlier than the event before it"};
                // Frames count from 0: with 320 recorded frames the last valid one is 319. A
                // script without frame runs has only the general limit below.
                if (!script.frames.empty() && st.frame >= frameCount)
                    throw Fail{at + "/frame: frame " + std::to_string(st.frame) + " is past the " + std::to_string(frameCount) +
                               " recorded frames"};
                if (st.frame >= InputScript::kMaxFrames)
                    throw Fail{at + "/frame: frame " + std::to_string(st.frame) + " is past the " +
                               std::to_string(InputScript::kMaxFrames) + " frames a script may hold"};
                lastFrame = st.frame;
            }
            if (!e.contains("type")) throw Fail{at + "/type: missing"};
            const std::string type = String(e["type"], at + "/type");
            if (e.contains("finger")) {
                const double f = Number(e["finger"], at + "/finger");
                // Fractions are refused rather than rounded, which could merge two fingers into
                // one.
                if (f < 0 || f > 63 || f != std::floor(f)) throw Fail{at + "/finger: expected a whole number 0..63"};
                st.finger = static_cast<int>(f);
            }
            // Either key of a pair is enough to choose it; the checks below then ask for the
            // other. An event with only x fails with y missing.
            const bool px = e.contains("x") || e.contains("y");
            const bool uv = e.contains("u") || e.contains("v");
            if (px && uv) throw Fail{at + ": give either x/y or u/v, not both"};
            if (px || uv) {
                const char* kx = px ? "x" : "u";
                const char* ky = px ? "y" : "v";
                if (!e.contains(kx)) throw Fail{at + "/" + kx + ": missing"};
                if (!e.contains(ky)) throw Fail{at + "/" + ky + ": missing"};
                st.position = {Coordinate(e[kx], at + "/" + kx), Coordinate(e[ky], at + "/" + ky)};
                st.hasPosition = true;
                st.normalized = uv;
            }
            // Checked here for the other types at once; the focus branch checks its own list of
            // keys.
            if (type != "focus" && e.contains("state")) throw Fail{at + "/state: only a focus event has a state"};
            if (type == "down" || type == "move" || type == "up") {
                if (e.contains("key") || e.contains("action")) throw Fail{at + ": a finger event takes no key or action"};
                // A reference into the map, made as not down when the finger is new, so the
                // assignments below update the state for later events.
                bool& isDown = fingerDown[st.finger];
                if (type == "down") {
                    if (!st.hasPosition) throw Fail{at + ": a finger goes down at a position (x/y or u/v)"};
                    if (isDown) throw Fail{at + ": finger " + std::to_string(st.finger) + " is already down"};
                    st.type = Step::Type::Down;
                    isDown = true;
                } else if (type == "move") {
                    if (!st.hasPosition) throw Fail{at + ": a move needs a position (x/y or u/v)"};
                    if (!isDown) throw Fail{at + ": finger " + std::to_string(st.finger) + " is not down"};
                    st.type = Step::Type::Move;
                } else {
                    // A lift needs no position: playback then lifts the finger where it is.
                    if (!isDown) throw Fail{at + ": finger " + std::to_string(st.finger) + " is not down"};
                    st.type = Step::Type::Up;
                    isDown = false;
                }
            } else if (type == "key") {
                if (px || uv || e.contains("finger")) throw Fail{at + ": a key event takes no finger or position"};
                if (!e.contains("key")) throw Fail{at + "/key: missing"};
                st.key = String(e["key"], at + "/key");
                // A misspelled key fails here, at load, instead of quietly never matching in the
                // game.
                if (!Keyboard::IsKnownKey(st.key)) throw Fail{at + "/key: unknown key name '" + st.key + "'"};
                // Without an action the key is pressed and let go on the next poll. Unlike
                // fingers, keys are not tracked here: an up for a key that is not held is accepted
                // and changes nothing when played.
                const std::string action = e.contains("action") ? String(e["action"], at + "/action") : "press";
                if (action == "down") st.type = Step::Type::KeyDown;
                else if (action == "up") st.type = Step::Type::KeyUp;
                else if (action == "press") st.type = Step::Type::KeyPress;
                else throw Fail{at + "/action: unknown action '" + action + "' (down, up or press)"};
            } else if (type == "focus") {
                if (px || uv || e.contains("finger") || e.contains("key") || e.contains("action"))
                    throw Fail{at + ": a focus event takes only a state"};
                if (!e.contains("state")) throw Fail{at + "/state: missing"};
                st.key = String(e["state"], at + "/state");
                // The name is kept as text in key and turned into a window event only when the
                // step is played.
                if (!FocusStateOf(st.key))
                    throw Fail{at + "/state: unknown focus state '" + st.key + "' (lost, gained, minimized or restored)"};
                st.type = Step::Type::Focus;
            } else {
                throw Fail{at + "/type: unknown event type '" + type + "' (down, move, up, key or focus)"};
            }
            script.steps.push_back(std::move(st));
        }
    } catch (const Fail& f) {
        // Adds the source name, giving for example "tap.json: /events/0/type: missing".
        return fail(f.message);
    }
    out = std::move(script);
    return true;
}

// The path also serves as the source name, so errors from reading and from parsing both point to
// the file. As with Parse, out is unchanged on failure.
bool InputScript::LoadFile(const std::string& path, InputScript& out, std::string* error) {
    std::string text, why;
    if (!Files::ReadText(path, text, nullptr, &why)) {
        if (error) *error = path + ": can't read the input script" + (why.empty() ? "" : " (" + why + ")");
        return false;
    }
    return Parse(text, path, out, error);
}

} // namespace eng
