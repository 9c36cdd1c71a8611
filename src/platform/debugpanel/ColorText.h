#pragma once
#include <string_view>

#include "platform/base/Color.h"

namespace eng {

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA". A text that does not parse gives one warning
// naming `what` and the text, and the fallback.
Color ParseColorOr(std::string_view text, const Color& fallback, std::string_view what);

} // namespace eng
