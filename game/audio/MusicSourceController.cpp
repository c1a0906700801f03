/*
 * Fades are coroutines that move _currentVolume towards _maxVolume or zero once per frame and copy
 * it to the source unless muted. The level keeps moving while muted, so unmuting joins the fade
 * where it has got to. Starting either fade cancels the previous one first, since two at once
 * would pull the same level in opposite directions.
 */
#include "game/audio/MusicSourceController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"

namespace salto {

SALTO_REGISTER_COMPONENT(MusicSourceController);

void MusicSourceController::Reflect(Reflector& r) {
    r.Required("_targetAudioSource", _targetAudioSource);
    r.Field("_maxVolume", _maxVolume);
    r.Field("_volumeTransitionSpeed", _volumeTransitionSpeed);
}

void MusicSourceController::ChangeAudioClip(AssetRef<AudioClip> newAudioClip, float volume) {
    if (!_targetAudioSource) return;
    _targetAudioSource->Stop();
    _maxVolume = volume;
    if (_targetAudioSource->volume() > _maxVolume) _targetAudioSource->SetVolume(_maxVolume);
    _targetAudioSource->SetClip(std::move(newAudioClip));
}

void MusicSourceController::CancelFade() {
    if (_fade) StopRoutine(_fade);
    _fade = 0;
}

void MusicSourceController::StartMusic() {
    if (!_targetAudioSource) return;
    _targetAudioSource->Play();
    CancelFade();
    _fade = StartRoutine(AddVolume());
}

void MusicSourceController::StopMusic() {
    CancelFade();
    _fade = StartRoutine(Mute());
}

void MusicSourceController::SetMuteState(bool newState) {
    _isMute = newState;
    if (!_targetAudioSource) return;
    _targetAudioSource->SetVolume(newState ? 0.0f : _currentVolume);
    _targetAudioSource->SetMute(newState);
}

// From 0 to a maximum of 1 at speed 1 with 0.25 s frames, four passes add 0.25 each and the fifth
// ends the fade.
Routine MusicSourceController::AddVolume() {
    for (;;) {
        if (!(_currentVolume < _maxVolume)) {
            _currentVolume = _maxVolume;
            // Set even while muted: the source's mute flag keeps it silent.
            _targetAudioSource->SetVolume(_maxVolume);
            co_return;
        }
        _currentVolume += _volumeTransitionSpeed * Time::deltaTime();
        if (!_isMute) _targetAudioSource->SetVolume(_currentVolume);
        co_await NextFrame{};
    }
}

Routine MusicSourceController::Mute() {
    for (;;) {
        if (!(_currentVolume > 0.0f)) {
            // The last step can go below zero, so the level is reset for the next fade in to start
            // from exactly 0.
            _currentVolume = 0.0f;
            _targetAudioSource->Stop();
            co_return;
        }
        _currentVolume -= _volumeTransitionSpeed * Time::deltaTime();
        if (!_isMute) _targetAudioSource->SetVolume(_currentVolume);
        co_await NextFrame{};
    }
}

}  // namespace salto
