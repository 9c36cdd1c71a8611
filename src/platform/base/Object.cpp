/*
 * Turns a type's runtime name into readable text, freeing the demangler's malloc buffer and
 * falling back to the raw name.
 */
#include "platform/base/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace eng {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> p(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && p ? std::string(p.get()) : std::string(type.name());
}

} // namespace eng
