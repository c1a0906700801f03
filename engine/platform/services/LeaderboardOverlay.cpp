/*
 * Builds the leaderboard screen at once with a status line, then fills in the rows when the answer
 * arrives. Create requests the scores, the service's thread posts the result to the overlay's
 * queue, and Update drains that queue so that ShowRows touches the interface on the main thread. A
 * static pointer keeps one screen current at a time, and both Close and OnDestroy clear it.
 */
#include "engine/platform/services/LeaderboardOverlay.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/KeyboardShortcut.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/services/GameServicesPlatform.h"
#include "engine/platform/services/LeaderboardCloseButton.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuild.h"

namespace salto {

namespace {

const Vector2 REFERENCE_RESOLUTION{1920.0f, 1080.0f};
const Vector2 CENTER{0.5f, 0.5f};
const Vector2 CARD_SIZE{1000.0f, 860.0f};
constexpr float ROW_HEIGHT = 60.0f;
constexpr float FIRST_ROW_Y = 230.0f;
const Color CARD{0.97f, 0.97f, 0.99f, 1.0f};
const Color INK{0.12f, 0.12f, 0.16f, 1.0f};
const Color MUTED{0.42f, 0.42f, 0.48f, 1.0f};
const Color LOCAL_ROW{1.0f, 0.56f, 0.16f, 0.35f};
const Color ROW_STRIPE{0.12f, 0.14f, 0.2f, 0.06f};

}  // namespace

LeaderboardOverlay* LeaderboardOverlay::Create(Runtime& rt, const std::string& leaderboardId) {
    // The screen already up is returned as it is, even when a different leaderboardId is asked
    // for.
    if (_current) return _current;

    // Up until the player closes it, also over a scene change; the menu underneath cannot be touched.
    Object* root = UIBuild::OverlayCanvas(rt, OBJECT_NAME, SORTING_ORDER, REFERENCE_RESOLUTION, {0.0f, 0.0f, 0.0f, 0.7f});

    Object* card = UIBuild::Rect(rt, "Card", root, CENTER, CENTER, CENTER, {0, 0}, CARD_SIZE);
    card->AddComponent<Image>()->SetColor(CARD);
    UIBuild::Label(rt, "Title", card, {0, 350}, {900, 80}, "Leaderboard", 56, INK, FontStyle::Bold);
    UIBuild::Label(rt, "Board", card, {0, 295}, {900, 40}, leaderboardId + " \xC2\xB7 local game services", 26, MUTED);
    Text* status = UIBuild::Label(rt, "Status", card, {0, 0}, {900, 60}, "Loading\xE2\x80\xA6", 40, MUTED);

    Object* close = UIBuild::CloseButton(rt, card);
    auto* closeButton = close->AddComponent<LeaderboardCloseButton>();
    // Keyboard players close it as they leave any page.
    close->AddComponent<KeyboardShortcut>()->SetKey("escape");

    auto* overlay = root->AddComponent<LeaderboardOverlay>();
    // The queue must exist before LoadScores below, whose callback takes its own share of it.
    overlay->_mainThread = std::make_shared<MainThreadQueue>();
    overlay->_card = card;
    overlay->_status = status;
    closeButton->SetOverlay(overlay);
    _current = overlay;

    // The answer comes on the stand-in's thread; only the queue is shared with it, so an answer
    // arriving after the screen has gone runs nowhere.
    GameServicesPlatform::LoadScores(leaderboardId, [queue = overlay->_mainThread, overlay](bool ok, std::vector<ScoreRow> rows) {
        // The raw overlay pointer is used only when the overlay's own Update drains the queue. The
        // lambda is mutable so that the captured rows can be moved on instead of copied.
        queue->Post([overlay, ok, rows = std::move(rows)]() mutable { overlay->ShowRows(ok, std::move(rows)); });
    });
    return overlay;
}

void LeaderboardOverlay::Update() { _mainThread->Drain(); }

void LeaderboardOverlay::ShowRows(bool success, std::vector<ScoreRow> rows) {
    // Set for a failed answer too: it means that an answer came, not that there are rows.
    _loaded = true;
    if (!success) {
        _status->SetText("Cannot reach the game services");
        return;
    }
    // The cut comes before the search for the local player, so _localRow can only point at a row
    // that is shown.
    if (rows.size() > static_cast<std::size_t>(MAX_ROWS)) rows.resize(MAX_ROWS);
    _rows = std::move(rows);
    _localRow = -1;
    for (std::size_t i = 0; i < _rows.size(); ++i)
        if (_rows[i].player == GameServicesPlatform::LOCAL_PLAYER_NAME) _localRow = static_cast<int>(i);
    if (_rows.empty()) {
        _status->SetText("No scores yet");
    } else if (_localRow < 0) {
        // The player is not on the board until a total has been reported.
        _status->SetText("Your total score appears here once it has been reported");
        _status->SetFontSize(30);
        // The rows now take the middle of the card, so the hint moves towards its lower edge; a
        // tenth row would be centred at -310.
        _status->GetComponent<RectTransform>()->SetAnchoredPosition({0, -360});
    } else {
        _status->gameObject()->SetActive(false);
    }

    Runtime& rt = runtime();
    Object* list = UIBuild::Rect(rt, "Rows", _card, CENTER, CENTER, CENTER, {0, 0}, {CARD_SIZE.x - 80, CARD_SIZE.y});
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        const std::string name = "Row" + std::to_string(i);
        // Rows run downwards from the first: index 0 sits at 230, index 1 at 170 and index 9 at
        // -310. Each is 54 high in a step of 60, which leaves a gap of 6.
        const float y = FIRST_ROW_Y - ROW_HEIGHT * static_cast<float>(i);
        Object* row = UIBuild::Rect(rt, name.c_str(), list, CENTER, CENTER, CENTER, {0, y}, {CARD_SIZE.x - 80, ROW_HEIGHT - 6});
        const bool local = static_cast<int>(i) == _localRow;
        auto* background = row->AddComponent<Image>();
        // The local player's colour takes precedence over the stripe; other rows are striped at
        // even indexes and fully transparent at odd ones.
        background->SetColor(local ? LOCAL_ROW : (i % 2 == 0 ? ROW_STRIPE : Color{0, 0, 0, 0}));
        background->SetRaycastTarget(false);
        const FontStyle style = local ? FontStyle::Bold : FontStyle::Normal;
        UIBuild::Label(rt, "Rank", row, {-390, 0}, {80, ROW_HEIGHT}, std::to_string(i + 1), 34, MUTED, style);
        UIBuild::Label(rt, "Player", row, {-40, 0}, {540, ROW_HEIGHT}, _rows[i].player, 36, INK, style, TextAnchor::MiddleLeft);
        UIBuild::Label(rt, "Score", row, {310, 0}, {240, ROW_HEIGHT}, std::to_string(_rows[i].score), 36, INK, style,
                       TextAnchor::MiddleRight);
    }
}

void LeaderboardOverlay::Close() {
    // Cleared here without waiting for OnDestroy, so a Create right after Close builds a new
    // screen instead of returning this one.
    if (_current == this) _current = nullptr;
    gameObject()->SetActive(false);
    runtime().Destroy(gameObject());
}

void LeaderboardOverlay::OnDestroy() {
    // The comparison matters when a new screen was created after Close: the old one's destruction
    // must not clear the pointer to its successor.
    if (_current == this) _current = nullptr;
}

}  // namespace salto
