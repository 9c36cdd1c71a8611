// Input scripts: any text parses to a script or to one message naming the source; a parsed
// script is in time order with finite times and positions, its frame runs add up to a count
// that cannot overflow, and it plays through the input module of a runtime for a few seconds.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/input/InputModule.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Runtime.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::InputScript script;
    std::string error;
    if (!eng::InputScript::Parse(text, "fuzz.json", script, &error)) {
        if (error.rfind("fuzz.json: ", 0) != 0) fuzzing::Violated("a refusal that does not name the script");
        return 0;
    }
    if (!error.empty()) fuzzing::Violated("an accepted script with an error");
    if (script.frameCount() > eng::InputScript::kMaxFrames) fuzzing::Violated("more frames than a script may hold");
    for (const auto& run : script.frames)
        if (!(run.dt >= 0 && run.dt <= eng::InputScript::kMaxFrameTime) || run.count < 1) fuzzing::Violated("a frame run out of range");
    double last = -INFINITY;
    for (const auto& step : script.steps) {
        if (!std::isfinite(step.time) || step.time < last) fuzzing::Violated("steps out of time order or not finite");
        if (!std::isfinite(step.position.x) || !std::isfinite(step.position.y)) fuzzing::Violated("a position not finite");
        last = step.time;
    }
    eng::Runtime runtime(eng::RuntimeOptions{});
    eng::InputModule* input = eng::InputModule::Get();
    if (!input) fuzzing::Violated("no input module in a runtime");
    input->SetScript(std::move(script));
    runtime.RunFrames(40, 0.05f);
    return 0;
}
