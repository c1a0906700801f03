// One frame of a scene with 1,000 components, and raising an event with 8 subscribers.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Runtime.h"

using namespace salto;

namespace {
class Spinner : public Component {
public:
    void FixedUpdate() override { _angle += 0.1f; }
    void Update() override { _angle += Time::deltaTime(); }
    void LateUpdate() override { _angle *= 0.999f; }
    float _angle = 0;
};
}  // namespace

static void BM_FrameWith1000Components(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < 100; ++i) {
        Object* o = rt.CreateObject("o" + std::to_string(i));
        for (int j = 0; j < 10; ++j) o->AddComponent<Spinner>();
    }
    // Frame time equal to the fixed step: exactly one fixed step per frame.
    rt.Frame(0.02);
    for (auto _ : state) rt.Frame(0.02);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000Components);

static void BM_RaiseEventWith8Subscribers(benchmark::State& state) {
    Event<int> e;
    int sum = 0;
    for (int i = 0; i < 8; ++i) e.Subscribe([&sum](int v) { sum += v; });
    for (auto _ : state) {
        e.Raise(1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RaiseEventWith8Subscribers);

BENCHMARK_MAIN();
