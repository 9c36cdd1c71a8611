/*
 * Keeps the camera whose list index equals the current phase active and switches the others off.
 * The first frame starts on entry 0; later changes go through ChangeCamera.
 */
#include "runner_kit/CameraController.h"

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(CameraController, "CameraController");

void CameraController::OnFirstFrame() {
    for (auto& cam : _cameraList)
        if (cam) cam->SetActive(false);
    if (!_cameraList.empty() && _cameraList[0]) _cameraList[0]->SetActive(true);
}

void CameraController::ChangeCamera(GameState gameState) {
    const int wanted = static_cast<int>(gameState);
    // Switch the old one off first so the new one is the latest enabled.
    for (size_t i = 0; i < _cameraList.size(); ++i)
        if (_cameraList[i] && static_cast<int>(i) != wanted) _cameraList[i]->SetActive(false);
    // The sign is tested before the cast to size_t, which would turn a negative phase into a huge
    // index. Phase 3 with three cameras activates nothing.
    if (wanted >= 0 && wanted < static_cast<int>(_cameraList.size()) && _cameraList[static_cast<size_t>(wanted)])
        _cameraList[static_cast<size_t>(wanted)]->SetActive(true);
}

int CameraController::activeIndex() const {
    for (size_t i = 0; i < _cameraList.size(); ++i)
        if (_cameraList[i] && _cameraList[i]->activeSelf()) return static_cast<int>(i);
    return -1;
}
