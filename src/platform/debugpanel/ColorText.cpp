/*
 * Turns colour text into a colour for callers that need one in any case, logging a warning when it
 * uses their fallback.
 */
#include "platform/debugpanel/ColorText.h"

#include <string>

#include "platform/base/Log.h"

namespace eng {

Color ParseColorOr(std::string_view text, const Color& fallback, std::string_view what) {
    if (auto c = Color::ParseHtml(text)) return *c;
    Log::Warning(std::string(what) + ": '" + std::string(text) + "' is not a colour (#RGB, #RGBA, #RRGGBB or #RRGGBBAA); using #" +
                 fallback.ToHtmlRGBA());
    return fallback;
}

} // namespace eng
