/*
 * Colours one tile through a material property block, which leaves the shared material untouched.
 * ChangeColor only stores the colour and writes the label, OnEnable puts the stored colour on the
 * renderer, and Select runs a flash routine that overrides it.
 */
#include "runner/EndingGroundController.h"

#include <string>

#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

ENG_REGISTER_TYPE(EndingGroundController, "EndingGroundController");

namespace {
constexpr const char* kColor = "_BaseColor";
}

void EndingGroundController::OnEnable() {
    eng::MaterialPropertyBlock block;
    block.SetColor(kColor, RuntimeColor);
    if (eng::MeshRenderer* r = GraphicsRenderer.get()) r->SetPropertyBlock(block);
}

void EndingGroundController::ChangeColor(const eng::Color& _color, int _multiplier) {
    RuntimeColor = _color;
    if (eng::Text* t = MultiplyText.get()) t->text("X" + std::to_string(_multiplier));
}

void EndingGroundController::Select() {
    if (_flash) StopRoutine(_flash); // a second select starts the flash over
    _flash = StartRoutine(DoFlash());
}

eng::Routine EndingGroundController::DoFlash() {
    eng::MaterialPropertyBlock block;
    block.SetColor(kColor, SelectionColorGradient.Evaluate(0));
    if (eng::MeshRenderer* r = GraphicsRenderer.get()) r->SetPropertyBlock(block);
    float t = 0;
    // With steps of 0.4 the gradient is read at 0.4, 0.8 and 1.2, so the last read can lie past 1.
    // RuntimeColor is not put back afterwards: the tile keeps the last flash colour until OnEnable
    // runs again.
    do {
        t += eng::Time::deltaTime();
        block.SetColor(kColor, SelectionColorGradient.Evaluate(t));
        if (eng::MeshRenderer* r = GraphicsRenderer.get()) r->SetPropertyBlock(block);
        co_await eng::WaitForPhysicsStep();
    } while (t < 1);
}
