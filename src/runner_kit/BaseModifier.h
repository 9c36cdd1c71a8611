#pragma once
#include <functional>
#include <string>

#include "core/EventManager.h"
#include "runner_kit/BaseMovementSystem.h"

namespace Vantorix::RunnerGenerator {

// A runner component that jumps, flies or changes speed like the systems do, but takes its
// arguments as a parameter dictionary so that any modifier is started the same way. It finds
// the runner above it on its first frame, as the systems do.
class BaseModifier : public BaseRunnerSystem {
public:
    using Params = Vantorix::Managers::EventParams;

    template <class V>
    void Fields(V& v) {
        BaseRunnerSystem::Fields(v);
    }
    // Starts DOModify on this component; _callback may be empty.
    virtual void StartModify(const Params& _params, std::function<void()> _callback);
    virtual eng::Routine DOModify(Params _params, std::function<void()> _callback) = 0;

protected:
    // A missing key, a value of another type or a number that is not finite is the caller's
    // fault: it is logged naming this modifier and the key, and false is returned.
    bool ReadParam(const Params& _params, const char* key, float& out) const;
    bool ReadParam(const Params& _params, const char* key, bool& out) const;

private:
    void ParamError(const char* key, const std::string& problem) const;
};

} // namespace Vantorix::RunnerGenerator
