#include "platform/app/DebugPanelView.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/base/Color.h"
#include "platform/base/Log.h"
#include "platform/debugpanel/DebugPanel.h"

namespace eng {

namespace {
void DrawProperty(DebugOptionsContainer& c, const OptionProperty& p) {
    ImGui::PushID(p.name.c_str());
    const OptionValue v = p.get ? p.get() : OptionValue{};
    switch (p.type) {
    case OptionType::Bool: {
        bool b = std::get<bool>(v);
        if (ImGui::Checkbox(p.name.c_str(), &b)) DebugPanel::SetValue(c, p.name, b);
        break;
    }
    case OptionType::Int:
    case OptionType::UInt: {
        int i = p.type == OptionType::Int ? std::get<int>(v) : static_cast<int>(std::get<unsigned>(v));
        bool changed = false;
        if (p.min && p.max) changed = ImGui::SliderInt(p.name.c_str(), &i, static_cast<int>(*p.min), static_cast<int>(*p.max));
        else changed = ImGui::InputInt(p.name.c_str(), &i, p.step ? static_cast<int>(*p.step) : 1);
        if (changed) {
            if (p.type == OptionType::Int) DebugPanel::SetValue(c, p.name, i);
            else DebugPanel::SetValue(c, p.name, static_cast<unsigned>(i < 0 ? 0 : i));
        }
        break;
    }
    case OptionType::Float: {
        float f = std::get<float>(v);
        bool changed = false;
        if (p.min && p.max) changed = ImGui::SliderFloat(p.name.c_str(), &f, *p.min, *p.max);
        else changed = ImGui::InputFloat(p.name.c_str(), &f, p.step ? *p.step : 0.1f);
        if (changed) DebugPanel::SetValue(c, p.name, f);
        break;
    }
    case OptionType::String: {
        // Hex colours get a swatch that edits them too; the text applies on Enter.
        const std::string& text = std::get<std::string>(v);
        if (auto colour = Color::ParseHtml("#" + text)) {
            float rgb[3] = {colour->r, colour->g, colour->b};
            if (ImGui::ColorEdit3("##swatch", rgb, ImGuiColorEditFlags_NoInputs)) {
                char hex[8];
                auto byte = [](float f) { return static_cast<int>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
                std::snprintf(hex, sizeof hex, "%02X%02X%02X", byte(rgb[0]), byte(rgb[1]), byte(rgb[2]));
                DebugPanel::SetValue(c, p.name, std::string(hex));
            }
            ImGui::SameLine();
        }
        char buf[128];
        std::snprintf(buf, sizeof buf, "%s", text.c_str());
        if (ImGui::InputText(p.name.c_str(), buf, sizeof buf, ImGuiInputTextFlags_EnterReturnsTrue))
            DebugPanel::SetValue(c, p.name, std::string(buf));
        break;
    }
    }
    ImGui::PopID();
}
} // namespace

// Collects everything into one log line, for instance "Debug panel open: [Physics] gravity drag
// [Physics actions] reset".
void DebugPanelView::LogRows() const {
    std::string line = "Debug panel open:";
    for (DebugOptionsContainer* c : DebugPanel::containers()) {
        for (const auto& [category, props] : DebugPanel::PropertiesByCategory(*c)) {
            line += " [" + category + "]";
            for (const OptionProperty* p : props) line += " " + p->name;
        }
        for (const auto& [category, actions] : DebugPanel::ActionsByCategory(*c)) {
            line += " [" + category + " actions]";
            for (const OptionAction* a : actions) line += " " + a->name;
        }
    }
    Log::Info(line);
}

void DebugPanelView::Draw() {
    const bool visible = DebugPanel::visible();
    if (visible && !m_WasVisible) LogRows();
    // Stored before the early return, so that closing is remembered and the next opening logs
    // again.
    m_WasVisible = visible;
    if (!visible) return;
    // Below the frame-rate counter, wide enough for the option names beside their fields.
    ImGui::SetNextWindowPos(ImVec2(10, 30), ImGuiCond_FirstUseEver);
    // FirstUseEver yields to a position and size ImGui already has for the window, so the user's
    // own layout is kept.
    ImGui::SetNextWindowSize(ImVec2(500, 560), ImGuiCond_FirstUseEver);
    ImGui::Begin("Debug options");
    // Measured after Begin because the width is that of the current window.
    ImGui::PushItemWidth(ImGui::GetWindowWidth() * 0.5f);
    ImGui::Text("%.1f fps", static_cast<double>(ImGui::GetIO().Framerate));
    int n = 0;
    for (DebugOptionsContainer* c : DebugPanel::containers()) {
        // Containers may share property names; the index keeps their widget IDs apart. The
        // continue statements below leave only the inner loops, so PopID is still reached.
        ImGui::PushID(n++);
        for (const auto& [category, props] : DebugPanel::PropertiesByCategory(*c)) {
            if (!ImGui::CollapsingHeader(category.empty() ? "Options" : category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            for (const OptionProperty* p : props) DrawProperty(*c, *p);
        }
        for (const auto& [category, actions] : DebugPanel::ActionsByCategory(*c)) {
            if (!ImGui::CollapsingHeader(category.empty() ? "Actions" : category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
            for (const OptionAction* a : actions)
                if (ImGui::Button(a->name.c_str())) DebugPanel::Invoke(*c, a->name);
        }
        ImGui::PopID();
    }
    ImGui::PopItemWidth();
    // ImGui wants End after every Begin, even for a collapsed window, so Begin's result is not
    // consulted.
    ImGui::End();
}

} // namespace eng
