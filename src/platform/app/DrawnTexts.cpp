#include "platform/app/DrawnTexts.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace eng {

bool WriteDrawnTexts(const std::string& path, int width, int height, const std::vector<DrawnText>& texts, std::string* error) {
    nlohmann::json list = nlohmann::json::array();
    for (const DrawnText& t : texts)
        list.push_back({{"text", t.text}, {"space", t.world ? "world" : "screen"}, {"rect", {t.rect.x0, t.rect.y0, t.rect.x1, t.rect.y1}}});
    const nlohmann::json doc = {{"width", width}, {"height", height}, {"texts", list}};
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << doc.dump(1) << '\n';
    if (!out) {
        if (error) *error = "cannot write the drawn text rectangles to " + path;
        return false;
    }
    return true;
}

} // namespace eng
