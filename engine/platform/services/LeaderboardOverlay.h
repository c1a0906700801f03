#pragma once
// The stand-in's leaderboard screen: a full-screen canvas above the game (below a shown ad) with a
// dimmed backdrop that swallows presses, and a card listing the leaderboard's best totals, highest
// first, the local player's row marked, and a close button. The rows arrive from the stand-in's
// thread through a queue drained in Update, so the screen says "Loading…" until then. Built in code,
// so it needs nothing from content; tests press "LeaderboardOverlay/Card/CloseButton".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/services/ScoreTable.h"

namespace salto {

class MainThreadQueue;
class Runtime;
class Text;

class LeaderboardOverlay : public Component {
public:
    // Above the interface's fade (1000), below a shown ad (30000).
    static constexpr int SORTING_ORDER = 20000;
    static constexpr const char* OBJECT_NAME = "LeaderboardOverlay";
    static constexpr int MAX_ROWS = 10;

    // Builds the screen as a root object that survives scene loads and asks for the rows. When one
    // is already up, returns that one.
    static LeaderboardOverlay* Create(Runtime& runtime, const std::string& leaderboardId);
    // The screen that is up, or null (main thread).
    static LeaderboardOverlay* current() { return _current; }

    bool loaded() const { return _loaded; }
    // The rows shown, and which of them is the local player's (-1: none).
    const std::vector<ScoreRow>& rows() const { return _rows; }
    int localRow() const { return _localRow; }

    void Close();

    void Update() override;
    void OnDestroy() override;

private:
    void ShowRows(bool success, std::vector<ScoreRow> rows);

    static inline LeaderboardOverlay* _current = nullptr;
    std::shared_ptr<MainThreadQueue> _mainThread;
    Object* _card = nullptr;
    Text* _status = nullptr;
    std::vector<ScoreRow> _rows;
    int _localRow = -1;
    bool _loaded = false;
};

}  // namespace salto
