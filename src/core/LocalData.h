#pragma once
#include <memory>

namespace Vantorix::Core::Data::Local {

// Base of the locally saved records. Records are plain values, so a deep copy is a copy;
// a record type that offers no copy returns null.
class LocalData {
public:
    virtual ~LocalData() = default;
    virtual std::shared_ptr<LocalData> Clone() const { return nullptr; }
};

} // namespace Vantorix::Core::Data::Local
