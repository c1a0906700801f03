/*
 * Drives a Runtime by hand with chosen frame times and checks what runs, in which order and with
 * how much game time. Recorder components write each hook into the shared gLog, which the tests
 * compare with an expected list. The FrameSplit tests call the arithmetic behind fixed steps
 * directly, and others repeat it through whole frames. The later tests follow coroutines, scene
 * loads and suspension, where the point is mostly what must not run. Time is read and scaled
 * through static calls, not through the Runtime object.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

using namespace salto;

namespace {

// Shared by all recorders, so that hooks of different objects appear in one sequence. The fixture
// clears it before each test.
std::vector<std::string> gLog;

class Recorder : public Component {
public:
    explicit Recorder(std::string id) : _id(std::move(id)) {}
    void Awake() override { gLog.push_back(_id + ".Awake"); }
    void OnEnable() override { gLog.push_back(_id + ".OnEnable"); }
    void Start() override { gLog.push_back(_id + ".Start"); }
    // The delta is sampled inside the step because Time::deltaTime() differs by phase: the fixed
    // step here, the scaled frame time in Update.
    void FixedUpdate() override {
        ++fixedCount;
        fixedDelta = Time::deltaTime();
        gLog.push_back(_id + ".FixedUpdate");
    }
    void Update() override {
        ++updateCount;
        gLog.push_back(_id + ".Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { gLog.push_back(_id + ".LateUpdate"); }
    void OnDisable() override { gLog.push_back(_id + ".OnDisable"); }
    void OnDestroy() override { gLog.push_back(_id + ".OnDestroy"); }
    int fixedCount = 0;
    int updateCount = 0;
    float fixedDelta = 0;
    // Runs after the Update entry is logged and lets a test act in the middle of a frame. The
    // callbacks capture locals of the test by reference, so no frame may run once those are gone.
    std::function<void()> onUpdate;

private:
    std::string _id;
};

class Fixture : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    Runtime rt;
};

}  // namespace

TEST_F(Fixture, LifecycleOrderWithinOneFrame) {
    Object* o = rt.CreateObject("a");
    o->AddComponent<Recorder>("a");
    // A frame of 0.02 s is exactly one fixed step, so FixedUpdate appears once. Tests that want it
    // out of their log use frames of 0.001 s.
    rt.Frame(0.02);
    std::vector<std::string> expected = {"a.Awake",       "a.OnEnable", "a.Start", "a.FixedUpdate",
                                         "a.Update",      "a.LateUpdate"};
    EXPECT_EQ(gLog, expected);
}

TEST(FrameSplit, StepsPerFrameAtTimeScales) {
    struct Case {
        double scale;
        int frames;
        int expectedSteps;
    } cases[] = {
        {1.0, 60, 50},     // 1 s of 1/60 frames = 50 steps of 0.02
        {1.175, 60, 58},   // 1.175 s -> 58 whole steps (58.75)
        {0.5, 60, 25},
        {0.0, 60, 0},
    };
    for (const auto& c : cases) {
        double acc = 0;
        int total = 0;
        for (int i = 0; i < c.frames; ++i) {
            // The arguments are the time carried over, the scaled frame time, the step length and
            // the most steps allowed. The leftover goes back in on the next call; without that,
            // frames of 1/60 s would never add up to a step of 0.02 s.
            FrameSplit s = SplitFrame(acc, c.scale / 60.0, 0.02, 20);
            acc = s.accumulator;
            total += s.steps;
            EXPECT_LE(s.steps, 1 + static_cast<int>(c.scale * 2));
            // Interpolation is a fraction of one step, so it stays below 1: a whole step left over
            // should have been run.
            EXPECT_GE(s.interpolation, 0.0f);
            EXPECT_LT(s.interpolation, 1.0f);
        }
        // Sixty times 1/60 need not add up to exactly 1 in floating point, yet the full 50 steps
        // are required.
        EXPECT_EQ(total, c.expectedSteps) << "scale " << c.scale;
    }
}

TEST(FrameSplit, ExactMultiplesDoNotLoseAStepToRounding) {
    double acc = 0;
    int total = 0;
    for (int i = 0; i < 3; ++i) {
        // Three thirds of a step can add up to slightly less than 0.02, and the step must still be
        // counted.
        auto s = SplitFrame(acc, 0.02 / 3.0 * 1.0, 0.02, 20);
        acc = s.accumulator;
        total += s.steps;
    }
    EXPECT_EQ(total, 1);
}

TEST(FrameSplit, CapsCatchUpSteps) {
    // Ten seconds hold 500 steps. Only 20 run, and the rest is dropped rather than carried: the
    // accumulator ends below one step, so later frames have no backlog to work off.
    FrameSplit s = SplitFrame(0, 10.0, 0.02, 20);
    EXPECT_EQ(s.steps, 20);
    EXPECT_LT(s.accumulator, 0.02);
}

TEST_F(Fixture, FixedStepCountsAndDeltaTimeThroughRuntime) {
    struct Case {
        float scale;
        int expectedSteps;
    } cases[] = {{1.0f, 50}, {1.175f, 58}, {0.5f, 25}, {0.0f, 0}};
    for (const auto& c : cases) {
        // A new runtime for each case, so that no leftover time passes from one scale to the next.
        Runtime local;
        Object* o = local.CreateObject("o");
        auto* r = o->AddComponent<Recorder>("o");
        Time::SetTimeScale(c.scale);
        float lastFrameDelta = -1;
        r->onUpdate = [&] { lastFrameDelta = Time::deltaTime(); };
        for (int i = 0; i < 60; ++i) local.Frame(1.0 / 60.0);
        EXPECT_EQ(r->fixedCount, c.expectedSteps) << c.scale;
        // At scale 0 no step runs and fixedDelta keeps its initial 0, so there is nothing to
        // compare.
        if (c.expectedSteps > 0) {
            EXPECT_FLOAT_EQ(r->fixedDelta, 0.02f);
        }
        EXPECT_NEAR(lastFrameDelta, c.scale / 60.0f, 1e-6f);
        // Update runs on every frame whatever the scale, at scale 0 with a delta of 0.
        EXPECT_EQ(r->updateCount, 60);
    }
}

// A fixed step that sets the time scale to 0 (the tutorial's freeze) stops its frame there: the frame's
// other steps do not run, its time ends with that step, and nothing is left over to run after the freeze.
TEST_F(Fixture, AStepThatStopsTimeStopsTheRestOfItsFrame) {
    Object* o = rt.CreateObject("o");
    auto* r = o->AddComponent<Recorder>("o");
    struct Freezer : Component {
        int steps = 0;
        void FixedUpdate() override {
            // The test is for equality, so the freeze happens once and the third step, after time
            // is set going again, leaves the scale alone.
            if (++steps == 2) Time::SetTimeScale(0);
        }
    };
    auto* freezer = o->AddComponent<Freezer>();
    float frameDelta = -1;
    r->onUpdate = [&] { frameDelta = Time::deltaTime(); };
    rt.Frame(0.01);  // a half step carried into the next frame
    ASSERT_EQ(r->fixedCount, 0);
    const double before = Time::time();
    rt.Frame(0.1);  // five steps due; the second freezes
    EXPECT_EQ(r->fixedCount, 2);
    // The 0.01 s from the first frame was already counted as game time. Two steps end at 0.04 s,
    // so this frame adds 0.04 - 0.01 = 0.03 s, and the three steps still due are given up.
    EXPECT_NEAR(frameDelta, 0.03f, 1e-6f) << "the half step carried in and the two steps that ran";
    EXPECT_NEAR(Time::time() - before, 0.03, 1e-9);
    EXPECT_FLOAT_EQ(Time::interpolation(), 0.0f);

    for (int i = 0; i < 5; ++i) rt.Frame(0.1);
    EXPECT_EQ(r->fixedCount, 2);
    Time::SetTimeScale(1);
    // Had as little as 0.005 s been kept from before the freeze, this frame would complete a step.
    // The next one brings the sum to 0.03 s, which is one step with 0.01 s left over.
    rt.Frame(0.015);  // nothing carried from before the freeze: not yet a whole step
    EXPECT_EQ(r->fixedCount, 2);
    rt.Frame(0.015);
    EXPECT_EQ(r->fixedCount, 3);
    EXPECT_EQ(freezer->steps, 3);
}

TEST_F(Fixture, FrameTimeIsClampedToAThirdOfASecond) {
    Object* o = rt.CreateObject("o");
    auto* r = o->AddComponent<Recorder>("o");
    float seen = 0;
    r->onUpdate = [&] { seen = Time::deltaTime(); };
    rt.Frame(5.0);
    EXPECT_NEAR(seen, 1.0f / 3.0f, 1e-6f);
}

TEST_F(Fixture, StartRunsBeforeFirstUpdateAlsoWhenActivatedMidFrame) {
    Object* a = rt.CreateObject("a");
    auto* ra = a->AddComponent<Recorder>("a");
    Object* b = rt.CreateObject("b");
    // Switched off before the component is added, so that its Awake is held back until the
    // activation.
    b->SetActive(false);
    b->AddComponent<Recorder>("b");
    ra->onUpdate = [&] {
        // The callback runs in each frame, and the count picks the second. That b has only one
        // Update in the log shows it got none in the frame that activated it.
        if (ra->updateCount == 2) b->SetActive(true);
    };
    rt.Frame(0.001);
    rt.Frame(0.001);
    rt.Frame(0.001);
    // b: Awake/OnEnable when activated during a's Update; Start before its first Update (next frame).
    std::vector<std::string> bLog;
    for (auto& s : gLog)
        if (s[0] == 'b') bLog.push_back(s);
    std::vector<std::string> expected = {"b.Awake", "b.OnEnable", "b.Start", "b.Update", "b.LateUpdate"};
    EXPECT_EQ(bLog, expected);
}

TEST_F(Fixture, ComponentsThatStartLateStillRunInCreationOrder) {
    // Made in the order a, b, c, d; b and d start frames later than the others, and a new e is made
    // in the meantime. Every frame hook keeps the creation order a, b, c, d, e.
    std::vector<Object*> objects;
    std::vector<Recorder*> recorders;
    for (const char* id : {"a", "b", "c", "d"}) {
        objects.push_back(rt.CreateObject(id));
        recorders.push_back(objects.back()->AddComponent<Recorder>(id));
    }
    objects[1]->SetActive(false);
    objects[3]->SetActive(false);
    rt.Frame(0.02);
    objects[3]->SetActive(true);
    rt.CreateObject("e")->AddComponent<Recorder>("e");
    rt.Frame(0.02);
    objects[1]->SetActive(true);
    // SetActive calls OnEnable at once, so the log is cleared after it and the list begins with
    // b.Start. Start comes ahead of every FixedUpdate of the frame, not just b's own.
    gLog.clear();
    rt.Frame(0.02);
    EXPECT_EQ(gLog, (std::vector<std::string>{"b.Start", "a.FixedUpdate", "b.FixedUpdate", "c.FixedUpdate",
                                              "d.FixedUpdate", "e.FixedUpdate", "a.Update", "b.Update", "c.Update",
                                              "d.Update", "e.Update", "a.LateUpdate", "b.LateUpdate",
                                              "c.LateUpdate", "d.LateUpdate", "e.LateUpdate"}));
    // Hidden after it started, a component is skipped, and runs in its place again when shown.
    objects[2]->SetActive(false);
    rt.Frame(0.001);
    objects[2]->SetActive(true);
    // The object had started before it was hidden, so no second Start is expected. Clearing here
    // also drops the entries of the frame it missed.
    gLog.clear();
    rt.Frame(0.001);
    EXPECT_EQ(gLog, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "d.Update", "e.Update",
                                              "a.LateUpdate", "b.LateUpdate", "c.LateUpdate", "d.LateUpdate",
                                              "e.LateUpdate"}));
}

TEST_F(Fixture, InactiveObjectsGetNoAwakeUntilActivated) {
    Object* p = rt.CreateObject("p");
    p->SetActive(false);
    // The child is active itself but sits under an inactive parent, and that alone holds back its
    // Awake.
    Object* c = rt.CreateObject("c", p);
    c->AddComponent<Recorder>("c");
    rt.Frame(0.02);
    EXPECT_TRUE(gLog.empty());
    p->SetActive(true);
    // No frame has run since the activation: SetActive itself calls Awake and OnEnable, and
    // OnDisable likewise below.
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    p->SetActive(false);
    EXPECT_EQ(gLog.back(), "c.OnDisable");
}

TEST_F(Fixture, DestroyIsDeferredToTheEndOfTheFrame) {
    Object* a = rt.CreateObject("a");
    auto* ra = a->AddComponent<Recorder>("a");
    Object* b = rt.CreateObject("b");
    b->AddComponent<Recorder>("b");
    Object* child = rt.CreateObject("child", b);
    child->AddComponent<Recorder>("child");
    rt.Frame(0.001);
    gLog.clear();
    // The call comes from a's Update, before b has had its own, so the log shows whether b still
    // finishes the frame. Teardown then goes from the child up to its parent, with OnDisable
    // before OnDestroy for each.
    ra->onUpdate = [&] { rt.Destroy(b); };
    rt.Frame(0.001);
    // b still got its Update and LateUpdate in the frame it was destroyed.
    std::vector<std::string> expected = {"a.Update",     "b.Update",      "child.Update",     "a.LateUpdate",
                                         "b.LateUpdate", "child.LateUpdate", "child.OnDisable", "child.OnDestroy",
                                         "b.OnDisable",  "b.OnDestroy"};
    EXPECT_EQ(gLog, expected);
    EXPECT_EQ(rt.Find("b"), nullptr);
    // The child went with its parent and only a is left.
    EXPECT_EQ(rt.rootObjects().size(), 1u);
}

TEST_F(Fixture, FindByPathIncludesInactive) {
    Object* a = rt.CreateObject("Level");
    Object* b = rt.CreateObject("Character", a);
    Object* c = rt.CreateObject("Hips", b);
    b->SetActive(false);
    EXPECT_EQ(rt.Find("Level/Character/Hips"), c);
    EXPECT_EQ(rt.Find("Level/Nope"), nullptr);
}

// ---- routines ----

namespace {
// Routines that note their progress in `marks`: Wait stores the game time before and after its
// pause, EveryFrame the frame number at each turn. The first mark is there when StartRoutine
// returns. As member coroutines they keep only a pointer to their owner, so none may be resumed
// after the component is gone.
class RoutineOwner : public Component {
public:
    std::vector<double> marks;
    Routine Wait(float seconds) {
        marks.push_back(Time::time());
        co_await WaitSeconds{seconds};
        marks.push_back(Time::time());
    }
    Routine EveryFrame(int n) {
        for (int i = 0; i < n; ++i) {
            marks.push_back(static_cast<double>(Time::frameCount()));
            co_await NextFrame{};
        }
    }
};
}  // namespace

TEST_F(Fixture, RoutineWaitsInScaledTime) {
    Object* o = rt.CreateObject("o");
    auto* r = o->AddComponent<RoutineOwner>();
    Time::SetTimeScale(0.5f);
    r->StartRoutine(r->Wait(1.0f));
    ASSERT_EQ(r->marks.size(), 1u);
    int frames = 0;
    // The limit turns a routine that never wakes into a failed test instead of an endless loop.
    while (r->marks.size() < 2 && frames < 1000) {
        rt.Frame(0.1);
        ++frames;
    }
    EXPECT_EQ(frames, 20);  // 1 s of game time at half speed = 2 s of 0.1 s frames
    // A routine that has run to its end is no longer counted.
    EXPECT_EQ(rt.routineCount(), 0u);
}

TEST_F(Fixture, RoutineFrozenAtTimeScaleZero) {
    Object* o = rt.CreateObject("o");
    auto* r = o->AddComponent<RoutineOwner>();
    Time::SetTimeScale(0);
    r->StartRoutine(r->Wait(0.1f));
    for (int i = 0; i < 100; ++i) rt.Frame(0.1);
    EXPECT_EQ(r->marks.size(), 1u);
    Time::SetTimeScale(1);
    // As a float, 0.1f is a little more than 0.1, so a single frame may fall just short of the
    // wait. The second frame settles it.
    for (int i = 0; i < 2; ++i) rt.Frame(0.1);
    EXPECT_EQ(r->marks.size(), 2u);
}

TEST_F(Fixture, NextFrameResumesOncePerFrameAndStopWorks) {
    Object* o = rt.CreateObject("o");
    auto* r = o->AddComponent<RoutineOwner>();
    rt.Frame(0.01);
    RoutineId id = r->StartRoutine(r->EveryFrame(10));
    rt.Frame(0.01);
    rt.Frame(0.01);
    // One mark came from the start and one from each of the two frames.
    ASSERT_EQ(r->marks.size(), 3u);
    EXPECT_EQ(r->marks[1] - r->marks[0], 1.0);
    EXPECT_EQ(r->marks[2] - r->marks[1], 1.0);
    // Seven of the ten turns are still to come, so an unchanged count afterwards is due to the
    // stop.
    r->StopRoutine(id);
    rt.Frame(0.01);
    EXPECT_EQ(r->marks.size(), 3u);
}

TEST_F(Fixture, RoutinesEndWithTheirOwner) {
    Object* o = rt.CreateObject("o");
    auto* r = o->AddComponent<RoutineOwner>();
    // Neither routine could finish during this test, so a count of zero can only come from ending
    // them.
    r->StartRoutine(r->EveryFrame(100));
    r->StartRoutine(r->Wait(5));
    EXPECT_EQ(rt.routineCount(), 2u);
    o->SetActive(false);  // deactivation ends routines
    EXPECT_EQ(rt.routineCount(), 0u);
    o->SetActive(true);
    r->StartRoutine(r->EveryFrame(100));
    rt.Destroy(o);
    // Destroy takes effect at the end of a frame, so one has to run before counting.
    rt.Frame(0.01);
    EXPECT_EQ(rt.routineCount(), 0u);
}

// ---- scenes ----

TEST_F(Fixture, SceneLoadReplacesObjectsButKeepsPersistentOnes) {
    rt.SetSceneList({"one", "two"});
    // The loader reports an error as text, and an empty string means success. LoadSceneNow passes
    // this on to its caller.
    rt.SetSceneLoader([](Runtime& r, const std::string& path) {
        r.CreateObject("from-" + path);
        return std::string();
    });
    ASSERT_EQ(rt.LoadSceneNow(0), "");
    Object* keep = rt.CreateObject("keeper");
    keep->AddComponent<Recorder>("keeper");
    rt.CreateObject("child", keep);
    // Only the root is marked; its child is kept along with it, as the path lookup below shows.
    rt.DontDestroyOnLoad(keep);
    rt.CreateObject("transient")->AddComponent<Recorder>("transient");
    int loaded = -1;
    rt.sceneLoaded.Subscribe([&](int i) { loaded = i; });
    rt.LoadScene(1);
    EXPECT_NE(rt.Find("transient"), nullptr);  // deferred to the frame end
    rt.Frame(0.01);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(rt.activeSceneIndex(), 1);
    EXPECT_EQ(rt.Find("transient"), nullptr);
    EXPECT_EQ(rt.Find("from-one"), nullptr);
    EXPECT_NE(rt.Find("from-two"), nullptr);
    EXPECT_NE(rt.Find("keeper/child"), nullptr);
    EXPECT_NE(std::find(gLog.begin(), gLog.end(), "transient.OnDestroy"), gLog.end());
    EXPECT_EQ(std::find(gLog.begin(), gLog.end(), "keeper.OnDestroy"), gLog.end());
    // The list has two scenes, so index 7 must yield an error text.
    EXPECT_NE(rt.LoadSceneNow(7), "");
}

TEST_F(Fixture, ObjectGoneBeforeItsFirstFrameIsNeverStarted) {
    // A scene loaded at once right after another (boot, then a location) removes objects whose Start
    // is still queued; the first frame must not start them (under the sanitizers: freed memory).
    rt.SetSceneList({"start", "location"});
    rt.SetSceneLoader([](Runtime& r, const std::string& path) {
        r.CreateObject("from-" + path)->AddComponent<Recorder>(path);
        return std::string();
    });
    ASSERT_EQ(rt.LoadSceneNow(0), "");
    // No frame runs between the two loads, so the first scene's object goes away while it is still
    // waiting for Start.
    ASSERT_EQ(rt.LoadSceneNow(1), "");
    rt.Frame(0.01);
    EXPECT_EQ(std::find(gLog.begin(), gLog.end(), "start.Start"), gLog.end());
    // The second scene's component must start, or the check above would also pass if nothing
    // started at all.
    EXPECT_NE(std::find(gLog.begin(), gLog.end(), "location.Start"), gLog.end());
}

namespace {
// Stands in for the platform: lifts or sets the suspension while polling, as a focus event would,
// and counts what the later phases of the frame did.
class SuspendingSystem : public EngineSystem {
public:
    explicit SuspendingSystem(Runtime& rt) : _rt(rt) {}
    void PollEvents() override {
        // An empty `next` means no change. It is cleared after use, so a test's request counts for
        // one poll only.
        if (next) _rt.SetSuspended(*next);
        next.reset();
    }
    void Animate(float) override { ++animations; }
    void Render(float) override { ++renders; }
    std::optional<bool> next;
    int animations = 0;
    int renders = 0;

private:
    Runtime& _rt;
};
}  // namespace

TEST_F(Fixture, SuspendedFramesRedrawButRunNothingAndResumeWhereTheyStopped) {
    auto* sys = rt.AddSystem<SuspendingSystem>(rt);
    Object* o = rt.CreateObject("o");
    auto* rec = o->AddComponent<Recorder>("o");
    auto* routines = o->AddComponent<RoutineOwner>();
    Time::SetTimeScale(1);
    rt.Frame(0.02);
    routines->StartRoutine(routines->Wait(0.1f));
    // Everything is measured against these values, taken after one normal frame and with the
    // routine's wait of 0.1 s just begun.
    const double time = Time::time();
    const int fixed = rec->fixedCount, updates = rec->updateCount, animations = sys->animations;

    // The frame in which the focus goes is already still, however long it took.
    sys->next = true;
    rt.Frame(0.3);
    for (int i = 0; i < 50; ++i) rt.Frame(0.1);
    // Exact equality is meant here: no time at all may be added, not even a rounding error.
    EXPECT_EQ(Time::time(), time);
    EXPECT_EQ(Time::unscaledDeltaTime(), 0.0f);
    EXPECT_EQ(rec->fixedCount, fixed);
    EXPECT_EQ(rec->updateCount, updates);
    EXPECT_EQ(sys->animations, animations);
    EXPECT_EQ(routines->marks.size(), 1u);
    // One frame before the suspension, then the frame of 0.3 s and the fifty after it.
    EXPECT_EQ(sys->renders, 1 + 51);  // the picture is still drawn

    // The frame that brings the focus back is still too: the time away never counts.
    sys->next = false;
    // The suspension is lifted during this frame's polling, yet its 0.3 s are thrown away.
    // Counted, they would run many fixed steps at once and end the routine's wait.
    rt.Frame(0.3);
    EXPECT_EQ(Time::time(), time);
    EXPECT_EQ(rec->updateCount, updates);
    rt.Frame(0.02);
    EXPECT_NEAR(Time::time(), time + 0.02, 1e-9);
    EXPECT_EQ(rec->fixedCount, fixed + 1);
    EXPECT_EQ(rec->updateCount, updates + 1);
    // With the frame before, this makes 0.12 s of game time, enough for the wait of 0.1 s. The
    // routine picks up where it was and is not ended by the suspension.
    for (int i = 0; i < 5; ++i) rt.Frame(0.02);
    EXPECT_EQ(routines->marks.size(), 2u);
}
