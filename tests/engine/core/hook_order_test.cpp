// The order in which a frame calls the hooks, and what objects created mid-frame see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.hpp"

using namespace engine;

namespace {

struct Trace {
    std::vector<std::string> lines;
    void add(const std::string& who, const std::string& what) { lines.push_back(who + "." + what); }
};

class Recorder : public Component {
public:
    Recorder(Trace& t, std::string n) : trace(t), name(std::move(n)) {}
    void awake() override { trace.add(name, "awake"); }
    void onEnable() override { trace.add(name, "onEnable"); }
    void onDisable() override { trace.add(name, "onDisable"); }
    void start() override { trace.add(name, "start"); }
    void fixedUpdate() override { trace.add(name, "fixedUpdate"); }
    void update() override {
        trace.add(name, "update");
        // Runs after the update line is logged, so whatever the callback sets off appears behind
        // it in the trace.
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { trace.add(name, "lateUpdate"); }
    void onDestroy() override { trace.add(name, "onDestroy"); }
    std::function<void(Recorder&)> onUpdate;
    Trace& trace;
    std::string name;
};

// Logs once as soon as it is started, up to its first co_await, and then once per frame for as
// long as it is resumed.
Routine traceRoutine(Trace& t) {
    for (;;) {
        t.add("routine", "resume");
        co_await nextFrame();
    }
}

struct Fixture : ::testing::Test {
    Trace trace; // outlives the runtime, whose teardown still calls hooks
    Runtime rt;
    void SetUp() override {
        rt.sceneList().add(0, "Test", [](Scene&) {});
        rt.sceneList().add(1, "Other", [](Scene&) {});
        // Loads without waiting for a frame, so scene() has an active scene to return when the
        // test body begins.
        rt.loadSceneImmediately(0);
        rt.time().fixedDeltaTime = 0.01f;
    }
    Scene& scene() { return *rt.activeScene(); }
};

} // namespace

TEST_F(Fixture, OneFrameRunsHooksInOrder) {
    auto& r = scene().createObject("a").addComponent<Recorder>(trace, "a");
    r.startRoutine(traceRoutine(trace));
    // All three lines exist before a frame has run: awake and onEnable come from adding the
    // component, the routine's first step from starting it. Only start waits for the frame.
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"a.awake", "a.onEnable", "routine.resume"}));
    trace.lines.clear();
    rt.frame(0.02f); // two fixed steps
    // The routine resumes between update and lateUpdate, once in the frame although there were two
    // fixed steps.
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"a.start", "a.fixedUpdate", "a.fixedUpdate", "a.update",
                                                     "routine.resume", "a.lateUpdate"}));
}

TEST_F(Fixture, ObjectCreatedDuringUpdateStartsNextFrame) {
    auto& r = scene().createObject("a").addComponent<Recorder>(trace, "a");
    bool created = false;
    r.onUpdate = [&](Recorder&) {
        // Without this guard the second frame would create another "b" and its trace would no
        // longer match.
        if (created) return;
        created = true;
        scene().createObject("b").addComponent<Recorder>(trace, "b");
    };
    rt.frame(0.005f); // no fixed step this frame
    // The new object awakes and enables in the middle of a's update, but gets no start, update or
    // lateUpdate in the frame that created it.
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"a.awake", "a.onEnable", "a.start", "a.update",
                                                     "b.awake", "b.onEnable", "a.lateUpdate"}));
    trace.lines.clear();
    rt.frame(0.005f); // the accumulated 0.01 s makes one fixed step
    // The late start comes before the fixed step. After that each phase goes through both objects,
    // in the order they were created, before the next phase begins.
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"b.start", "a.fixedUpdate", "b.fixedUpdate", "a.update",
                                                     "b.update", "a.lateUpdate", "b.lateUpdate"}));
}

TEST_F(Fixture, InactiveObjectsAndDisabledComponentsAreSkipped) {
    Object& parent = scene().createObject("p");
    Object& childObj = scene().createObject("c", &parent);
    auto& c = childObj.addComponent<Recorder>(trace, "c");
    parent.setActive(false);
    EXPECT_FALSE(c.isActiveAndEnabled());
    rt.frame(0.005f);
    // The parent was still active when the component was added, so it was enabled at once.
    // Switching the parent off disables it, and the frame then adds nothing, not even start.
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"c.awake", "c.onEnable", "c.onDisable"}));
    trace.lines.clear();
    parent.setActive(true);
    c.setEnabled(false);
    rt.frame(0.005f);
    // Both lines come from the two calls before the frame: the parent's return enables the
    // component, then its own switch disables it.
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"c.onEnable", "c.onDisable"}));
    trace.lines.clear();
    c.setEnabled(true);
    // The two earlier frames add up to 0.01 s and used up their fixed step while the component was
    // disabled. This tiny frame brings no new one, so fixedUpdate is absent below.
    rt.frame(0.0001f);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"c.onEnable", "c.start", "c.update", "c.lateUpdate"}));
}

TEST_F(Fixture, ComponentAddedDisabledAwakesButDoesNotEnable) {
    auto& c = scene().createObject("a").addDisabledComponent<Recorder>(trace, "a");
    rt.frame(0.005f);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"a.awake"}));
    // start belongs to the first frame in which a component is enabled, which has not come yet.
    EXPECT_FALSE(c.started());
}

TEST_F(Fixture, DestroyIsDeferredToTheEndOfTheFrame) {
    Object& a = scene().createObject("a");
    // The object asks for its own destruction from inside its update. It has to live on until the
    // hook returns, or the callback would be running in freed memory.
    a.addComponent<Recorder>(trace, "a").onUpdate = [&](Recorder&) { a.destroy(); };
    scene().createObject("kid", &a).addComponent<Recorder>(trace, "kid");
    rt.frame(0.005f);
    // The last four lines are the flush at the end of the frame; the ordinary hooks come before
    // them.
    std::vector<std::string> tail(trace.lines.end() - 4, trace.lines.end());
    // Both onDisable calls come before the first onDestroy, and in each round the parent goes
    // before its child.
    EXPECT_EQ(tail,
              (std::vector<std::string>{"a.onDisable", "kid.onDisable", "a.onDestroy", "kid.onDestroy"}));
    EXPECT_EQ(scene().find("a"), nullptr);
    EXPECT_EQ(scene().find("kid"), nullptr);
    EXPECT_TRUE(scene().objects().empty());
}

// A car's destroy hook takes its name tag along, which hangs under another parent: the tag goes in the
// same flush with its own hooks, and nothing freed stays in its parent's children.
class DestroysAnother : public Component {
public:
    explicit DestroysAnother(Object& other) : other(other) {}
    void onDestroy() override { other.destroy(); }
    // Held by reference, so the other object must still exist when this component's onDestroy
    // runs.
    Object& other;
};

TEST_F(Fixture, AnObjectADestroyHookDestroysGoesInTheSameFlush) {
    Object& panel = scene().createObject("panel");
    Object& tag = scene().createObject("tag", &panel);
    tag.addComponent<Recorder>(trace, "tag");
    // A root of its own: the tag is not among the car's children, so only the destroy hook can
    // take it along.
    Object& car = scene().createObject("car");
    car.addComponent<DestroysAnother>(tag);
    rt.frame(0.005f);
    car.destroy();
    // This single frame must do for both, as tag.destroy() is called while the car's own
    // destruction is being carried out.
    rt.frame(0.005f);
    EXPECT_EQ(trace.lines.back(), "tag.onDestroy");
    EXPECT_EQ(scene().find("tag"), nullptr);
    EXPECT_TRUE(panel.children().empty());
    rt.unloadScenes(); // walks every remaining object's children
}
