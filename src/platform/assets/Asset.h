#pragma once
#include <string>

#include "platform/base/Object.h"

namespace eng {

// A data asset: an engine object made of data, loaded from a resource file and alive for the
// whole process (or created at run time).
class Asset : public Object {
public:
    template <class V>
    void Fields(V&) {}

    // Path under the resource folder without the file ending ("Programming/Assets/PlayerData");
    // empty for assets made at run time.
    const std::string& resourcePath() const { return m_ResourcePath; }

    // Called once after the asset's fields are loaded or copied.
    virtual void OnLoaded() {}

private:
    friend class Resources;
    std::string m_ResourcePath;
};

} // namespace eng
