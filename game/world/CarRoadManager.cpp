/*
 * Runs the car as a small state machine stepped by Update. WaitForNextDrive hides the car and
 * draws a random wait, StartDrive picks direction and paint and shows it, and Update moves it
 * until its x reaches the opposite start position, which leads back to the wait. Both the wait and
 * the movement use Time::deltaTime.
 */
#include "game/world/CarRoadManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace salto {

SALTO_REGISTER_COMPONENT(CarRoadManager);

void CarRoadManager::Reflect(Reflector& r) {
    r.Required("_carTransform", _carTransform);
    r.Required("_carMeshRenderer", _carMeshRenderer);
    r.Required("_carMaterials", _carMaterials);
    r.Field("_carSpeed", _carSpeed);
    r.Required("_carStartPositionLeft", _carStartPositionLeft);
    r.Required("_carStartPositionLeftQuaternion", _carStartPositionLeftQuaternion);
    r.Required("_carStartPositionRight", _carStartPositionRight);
    r.Required("_carStartPositionRightQuaternion", _carStartPositionRightQuaternion);
    r.Field("_minSecondsForStartMoving", _minSecondsForStartMoving);
    r.Field("_maxSecondsForStartMoving", _maxSecondsForStartMoving);
    r.Check(!_carMaterials.empty(), "_carMaterials", "the car needs at least one material");
    // The arrival tests in Update compare x alone and rely on this order; with the ends swapped, a
    // drive would count as finished on its first moving frame.
    r.Check(_carStartPositionLeft.x < _carStartPositionRight.x, "_carStartPositionRight",
            "the right start position must lie right of the left one (greater x)");
    r.Check(_minSecondsForStartMoving <= _maxSecondsForStartMoving, "_maxSecondsForStartMoving",
            "the longest wait must not be shorter than the shortest");
}

void CarRoadManager::Start() { WaitForNextDrive(); }

void CarRoadManager::WaitForNextDrive() {
    _carRoadState = CarRoadState::WaitForMoving;
    _carTransform->gameObject()->SetActive(false);
    _timer = 0;
    _timerForStartMoving = Random::Range(_minSecondsForStartMoving, _maxSecondsForStartMoving);
}

void CarRoadManager::StartDrive() {
    // The integer range excludes its upper bound, so this gives 0 or 1, an even choice between the
    // two directions.
    if (Random::Range(0, 2) == 1) {
        _carRoadState = CarRoadState::MovingToRight;
        _carTransform->SetLocalPosition(_carStartPositionLeft);
        _carTransform->SetRotation(_carStartPositionLeftQuaternion);
    } else {
        _carRoadState = CarRoadState::MovingToLeft;
        _carTransform->SetLocalPosition(_carStartPositionRight);
        _carTransform->SetRotation(_carStartPositionRightQuaternion);
    }
    // With three materials this yields 0, 1 or 2; an empty list would leave no valid index, hence
    // the check in Reflect.
    const int paint = Random::Range(0, static_cast<int>(_carMaterials.size()));
    _carMeshRenderer->SetSharedMaterial(_carMaterials[static_cast<std::size_t>(paint)]);
    // Shown last, once position, rotation and paint are set, so the car does not appear with those
    // of the previous drive.
    _carTransform->gameObject()->SetActive(true);
}

void CarRoadManager::Update() {
    switch (_carRoadState) {
        case CarRoadState::WaitForMoving:
            // The frame that reaches the limit only adds time; the drive starts on the next
            // update, and the car first moves on the one after that.
            if (_timer < _timerForStartMoving) _timer += Time::deltaTime();
            else StartDrive();
            return;
        case CarRoadState::MovingToRight:
            // The end test comes before the frame's move, so the car is hidden where it arrived.
            if (_carTransform->localPosition().x >= _carStartPositionRight.x) {
                WaitForNextDrive();
                return;
            }
            break;
        case CarRoadState::MovingToLeft:
            // The car may pass the end by part of a frame's step. That does not add up over
            // drives, as StartDrive sets the position anew.
            if (_carTransform->localPosition().x <= _carStartPositionLeft.x) {
                WaitForNextDrive();
                return;
            }
            break;
    }
    // One line serves both directions, because the rotation set in StartDrive turns the right
    // axis. At speed 10 and a frame of 0.02 seconds the car moves 0.2 units.
    _carTransform->Translate(-_carTransform->right() * (_carSpeed * Time::deltaTime()));
}

}  // namespace salto
