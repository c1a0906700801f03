#pragma once
// A runtime with a UI system and helpers that build canvases and elements in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace salto::test {

// Logs every pointer notification as "down A #1", "up A #1", "click A #1".
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler {
public:
    std::vector<std::string>* log = nullptr;
    PointerEventData lastClick;

    void OnPointerDown(PointerEventData& e) override { Log("down", e); }
    void OnPointerUp(PointerEventData& e) override { Log("up", e); }
    void OnPointerClick(PointerEventData& e) override {
        lastClick = e;
        Log("click", e);
    }

private:
    void Log(const char* what, const PointerEventData& e) {
        log->push_back(std::string(what) + " " + gameObject()->name() + " #" + std::to_string(e.pointerId));
    }
};

class UITestScene : public ::testing::Test {
protected:
    void SetUp() override {
        Device::SetScreenSize(1920, 1080);
        runtime = std::make_unique<Runtime>();
        ui = runtime->AddSystem<UISystem>();
    }
    void TearDown() override {
        runtime.reset();
        Device::Reset();
    }

    Object* MakeCanvas(const std::string& name, int sortingOrder = 0, Vector2 reference = {1920, 1080},
                       Object* parent = nullptr) {
        Object* o = runtime->CreateObject(name, parent);
        o->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
        o->AddComponent<CanvasScaler>()->SetReferenceResolution(reference);
        o->AddComponent<RectTransform>();
        return o;
    }

    // A centre-anchored element at `position` (pivot offset from the parent's centre) of `size`,
    // with a raycast-target image and, when `handler`, a recorder.
    Object* MakeElement(const std::string& name, Object* parent, Vector2 position, Vector2 size, bool handler = true) {
        Object* o = runtime->CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        o->AddComponent<Image>();
        if (handler) o->AddComponent<PointerRecorder>()->log = &log;
        return o;
    }

    void Frame() { runtime->Frame(1.0 / 60.0); }
    void Tap(int id, Vector2 down, Vector2 up) {
        ui->QueuePointerDown(id, down);
        ui->QueuePointerUp(id, up);
        Frame();
    }
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    // Screen point of a canvas-unit offset from the screen centre, at scale 1.
    static Vector2 At(float x, float y) { return {960.0f + x, 540.0f + y}; }

    std::unique_ptr<Runtime> runtime;
    UISystem* ui = nullptr;
    std::vector<std::string> log;
};

}  // namespace salto::test
