/*
 * Starts a modifier's routine and gives subclasses checked access to its loosely typed parameters.
 * Each ReadParam looks up the key, tests the stored type and writes the output only on success; a
 * failure is reported through ParamError and leaves the caller's variable as it was.
 */
#include "runner_kit/BaseModifier.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::RunnerGenerator {

void BaseModifier::StartModify(const Params& _params, std::function<void()> _callback) {
    // DOModify takes the parameters by value, so the routine keeps its own copy after the caller's
    // dictionary is gone.
    StartRoutine(DOModify(_params, std::move(_callback)));
}

void BaseModifier::ParamError(const char* key, const std::string& problem) const {
    const eng::TypeInfo* type = eng::TypeRegistry::Of(*this);
    eng::Log::Error((type ? type->name : std::string("modifier")) + " '" + gameObject()->name() + "': parameter \"" + key + "\" " +
                    problem);
}

bool BaseModifier::ReadParam(const Params& _params, const char* key, float& out) const {
    auto it = _params.find(key);
    if (it == _params.end()) {
        ParamError(key, "is missing");
        return false;
    }
    // any_cast matches the exact type, so float, double and int are each tried; a long or an
    // unsigned value is refused.
    double v;
    if (const float* f = std::any_cast<float>(&it->second)) v = *f;
    else if (const double* d = std::any_cast<double>(&it->second)) v = *d;
    else if (const int* i = std::any_cast<int>(&it->second)) v = *i;
    else {
        ParamError(key, "is not a number");
        return false;
    }
    // A NaN or an infinity would be written into the character's height or the run speed.
    if (!std::isfinite(v) || std::fabs(v) > 3.0e38) {
        ParamError(key, "is not a finite number");
        return false;
    }
    // The 3.0e38 bound lies just under the largest float, so this narrowing cannot overflow to
    // infinity.
    out = static_cast<float>(v);
    return true;
}

bool BaseModifier::ReadParam(const Params& _params, const char* key, bool& out) const {
    auto it = _params.find(key);
    if (it == _params.end()) {
        ParamError(key, "is missing");
        return false;
    }
    const bool* b = std::any_cast<bool>(&it->second);
    if (!b) {
        ParamError(key, "is not a boolean");
        return false;
    }
    out = *b;
    return true;
}

} // namespace Vantorix::RunnerGenerator
