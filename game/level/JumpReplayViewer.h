#pragma once
// Plays a saved jump in the loaded level, in a loop: the character is posed from the jump file's
// frames (the jump recorder's record holds them), the camera follows as in the instant replay, the
// recorded sounds and the landing smoke come at their frames. The page's buttons pause, step a
// frame back or forward and quit (space, arrows and Esc through their keyboard shortcuts).
//
// `salto --replay FILE` loads the level, reads the file into the recorder, puts this page over the
// hidden gameplay page and calls Begin. For an export the app steps the frames itself
// (SetManualStepping, ShowFrameAt) and captures each one.
#include <string>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/JumpFile.h"

namespace salto {

class CameraController;
class Character;
class GameLevelCoordinator;
class JumpRecorder;

class JumpReplayViewer : public Component {
public:
    void Reflect(Reflector& r) override;

    // Hides the level's page and coin, stands the flags at the recorded jump's landing zone (hidden
    // when the level has no such jump), hands the camera the recorded jump and shows frame 0.
    // "" or why the replay cannot be shown (the game scene lacks its character or recorder).
    std::string Begin(const JumpFileInfo& info);

    // Button operations.
    void PauseButtonTouchDown();
    void PreviousFrameButtonTouchDown();
    void NextFrameButtonTouchDown();
    void QuitButtonTouchDown();

    // Export: frames are chosen by the caller, not advanced once per rendered frame.
    void SetManualStepping(bool manual) { _manualStepping = manual; }
    void ShowFrameAt(int frameIndex);

    bool isPaused() const { return _paused; }
    int currentFrame() const { return _frame; }
    int frameCount() const;

    void Update() override;

private:
    void Restart(bool withEffects);
    void PlayEffectsOf(int frameIndex);
    void UpdateTexts();

    Image* _pauseButtonIcon = nullptr;
    AssetRef<Sprite> _pauseSprite;
    AssetRef<Sprite> _playSprite;
    Text* _infoText = nullptr;
    Text* _frameText = nullptr;

    JumpRecorder* _recorder = nullptr;
    Character* _character = nullptr;
    CameraController* _camera = nullptr;
    GameLevelCoordinator* _level = nullptr;
    // The flags stand at the jump's zone and fire at its landing.
    bool _showsLandingZone = false;
    JumpFileInfo _info;
    int _frame = 0;
    bool _paused = false;
    bool _manualStepping = false;
    bool _begun = false;
};

}  // namespace salto
