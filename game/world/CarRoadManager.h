#pragma once
// A car that now and then drives along a road of the location: hidden for a random 15 to 25 game
// seconds, then it appears at one end of the road in a random paint and drives to the other end,
// where it hides again. It lives on an object of its own, not on the car, which it hides.
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "game/world/CarRoadState.h"

namespace salto {

class MeshRenderer;

class CarRoadManager : public Component {
public:
    float _carSpeed = 1.0f;
    // Where a drive to the right starts (and a drive to the left ends), in the car's parent space,
    // and the car's world rotation on it: its right axis points against the travel.
    Vector3 _carStartPositionLeft{0.0f};
    Quaternion _carStartPositionLeftQuaternion{1, 0, 0, 0};
    Vector3 _carStartPositionRight{0.0f};
    Quaternion _carStartPositionRightQuaternion{1, 0, 0, 0};
    float _minSecondsForStartMoving = 15.0f;
    float _maxSecondsForStartMoving = 25.0f;

    CarRoadState carRoadState() const { return _carRoadState; }
    float timer() const { return _timer; }
    float timerForStartMoving() const { return _timerForStartMoving; }

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;

private:
    void WaitForNextDrive();
    void StartDrive();

    Transform* _carTransform = nullptr;
    MeshRenderer* _carMeshRenderer = nullptr;
    std::vector<AssetRef<Material>> _carMaterials;
    float _timer = 0;
    float _timerForStartMoving = 0;
    CarRoadState _carRoadState = CarRoadState::WaitForMoving;
};

}  // namespace salto
