#pragma once
#include <memory>

namespace Vantorix::Core::Data::Local {

// Base of the locally saved records. Records are plain values, so a deep copy is a copy of
// the whole value; a record type that offers no copy returns null.
class LocalData {
public:
    virtual ~LocalData() = default;
    virtual std::shared_ptr<LocalData> Clone() const { return nullptr; }
};

// Gives a record its deep copy: every nested record, list and string is copied with it.
template <class Derived, class Base = LocalData>
class CloneableLocalData : public Base {
public:
    using Base::Base;
    std::shared_ptr<LocalData> Clone() const override { return std::make_shared<Derived>(static_cast<const Derived&>(*this)); }
};

} // namespace Vantorix::Core::Data::Local
