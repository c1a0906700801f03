#pragma once
// Plays an AnimatorController on the object it sits on and its children.
//
// The AnimationSystem evaluates every active and enabled animator once per frame, after the
// routines (frame step 7). Update(dt) can also be called directly: Update(0) applies the current
// pose at once. A disabled animator does nothing in Update, but keeps its parameters and state,
// and accepts SetInteger/SetBool/Play meanwhile. It writes only the properties its clips key.
//
// A transition blends over its duration: both states advance, and the written value is mixed from
// the outgoing and the incoming pose; where only one side keys a property, the other side holds
// the value the property had when the blend began. No other transition starts during a blend
// (parameters are states, not triggers, so a condition that still holds fires right after it).
//
// An animator marked picturesOnly (a burst of confetti, a puff of smoke: nothing but what is drawn)
// writes no pose while nothing watches the pictures (Runtime::picturesWatched: headless runs of the
// solver, tools and tests); its state, time and transitions go on as usual, and the whole current
// pose is written at the first update once pictures are watched again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"

namespace salto {

class IColorTarget;

class Animator : public Component {
public:
    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnDestroy() override;

    const AssetRef<AnimatorController>& controller() const { return _controller; }
    bool picturesOnly() const { return _picturesOnly; }
    void SetPicturesOnly(bool picturesOnly) { _picturesOnly = picturesOnly; }
    // Resets parameters to their defaults and the state machine to the default state.
    void SetController(AssetRef<AnimatorController> controller);

    // Unknown names and type mismatches are reported on stderr and change nothing.
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;

    // Jumps to a state from its start, cancelling any blend. The pose follows at the next Update.
    void Play(std::string_view stateName);

    using Component::Update;
    // Advances by dt seconds (the caller's scaled time), takes at most one transition, writes the pose.
    void Update(float dt);

    // Resolves the controller's track paths against the hierarchy again (after it changed shape).
    void Rebind();

    // State queries (tests, tools, debugging).
    std::string_view currentStateName() const;
    bool IsInState(std::string_view stateName) const;
    float stateTime() const { return _stateTime; }  // clip seconds into the current state
    float normalizedTime() const;                   // stateTime / clip length
    bool isInTransition() const { return _next >= 0; }
    std::string_view nextStateName() const;
    float transitionProgress() const;  // 0..1 while blending, else 0
    // "path (property)" of every track whose target could not be found; those tracks write nothing.
    const std::vector<std::string>& missingTargets() const { return _missing; }

    // Called by the AnimationSystem when an object goes away, so no target dangles.
    void ForgetObject(const Object& object);

private:
    struct Target {
        Transform* transform = nullptr;
        IColorTarget* color = nullptr;
        Object* object = nullptr;
        // The binding's property, kept here so writing a pose reads nothing of the controller.
        AnimatedProperty property = AnimatedProperty::LocalRotation;
    };

    void ResetState();
    void EnsureState();
    int ParameterValue(int index) const;
    void Bind();
    int ParameterIndex(std::string_view name, AnimatorParameterType type, const char* op) const;
    bool TryTransitions(const std::vector<int>& list, bool anyState);
    void StartTransition(const AnimatorTransition& t);
    // One state's sampled values per binding, with what they were sampled at.
    struct SampledPose {
        std::vector<Vector4> pose;
        std::vector<std::uint8_t> keyed;
        // The angles each rotation in `pose` was made from: a held or repeated angle is not turned
        // into a quaternion again (NaN: none yet).
        std::vector<Vector3> eulers;
        // The state and clip time last sampled: a state held at the same time (a clip past its end,
        // a still clip) is not sampled again.
        int state = -1;
        float time = 0;
        void Reset(std::size_t bindings);
    };
    void Sample(int state, float time, SampledPose& out);
    Vector4 ReadCurrent(std::size_t binding) const;
    void Write(std::size_t binding, const Vector4& value);
    void ApplyPose();

    AssetRef<AnimatorController> _controller;
    // The controller the parameters and state were set up for; a controller read from a scene is set up
    // at its first use, so calls made before the object first wakes are kept.
    const AnimatorController* _stateFor = nullptr;
    std::vector<int> _parameters;
    int _state = -1;
    float _stateTime = 0;
    int _next = -1;
    float _nextTime = 0;
    float _blendTime = 0;
    float _blendDuration = 0;

    bool _bound = false;
    std::vector<Target> _targets;  // per controller binding
    std::vector<std::string> _missing;
    // Scratch sized at bind time so evaluation never allocates.
    SampledPose _sampleA, _sampleB;
    std::vector<Vector4> _blendStart;
    bool _registered = false;
    bool _picturesOnly = false;
    bool _poseUnwritten = false;  // updates passed without writing while nobody watched
};

}  // namespace salto
