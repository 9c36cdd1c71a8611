#pragma once

namespace Vantorix::Core::Data::Local {

// Base of the locally saved records. Records are plain values, so a deep copy is a copy.
class LocalData {
public:
    virtual ~LocalData() = default;
};

} // namespace Vantorix::Core::Data::Local
