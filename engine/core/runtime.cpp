// The frame loop's order of phases, scene switching and background loads.
#include "engine/core/runtime.hpp"

#include <algorithm>

namespace engine {

// Each call to frame() advances the clock, then runs both scenes through starts, fixed steps,
// updates, routines, late updates and rendering. Requests to change scenes are mostly just
// recorded during a frame and carried out after its destroys. Unloads and immediate loads check
// sceneCodeDepth, which the InSceneCode guards raise, to see whether they may act at once or must
// wait.
Runtime::Runtime() : scheduler(clock), kept(std::make_unique<Scene>(*this, -1, "KeptAcrossLoads")) {}

// The active scene goes while the kept scene, which its searches also cover, still exists. Scene
// teardown stops routines through the scheduler, so that is cleared last.
Runtime::~Runtime() {
    active.reset();
    kept.reset();
    scheduler.clear();
}

void Runtime::unloadScenes() {
    if (sceneCodeDepth > 0) {
        logger.warning(
            "unloadScenes asked from inside a running scene; the scenes go at the end of the frame");
        pendingUnload = true;
        return;
    }
    unloadNow();
}

void Runtime::unloadNow() {
    InSceneCode inside(*this);
    pendingUnload = false;
    active.reset();
    // An empty scene replaces the old one because keptScene() dereferences this pointer.
    kept = std::make_unique<Scene>(*this, -1, "KeptAcrossLoads");
    asyncLoad.reset();
    // Cleared after the teardown, so a load requested by a destroy hook is dropped too.
    pendingLoad = -1;
}

void Runtime::removeFrameSystem(FrameSystem& s) {
    frameSystems.erase(std::remove(frameSystems.begin(), frameSystems.end(), &s), frameSystems.end());
}

bool Runtime::loadScene(int index) {
    if (!hasScene(index)) {
        logger.error("no scene with index " + std::to_string(index));
        return false;
    }
    // A later request in the same frame overwrites this one.
    pendingLoad = index;
    return true;
}

bool Runtime::loadScene(std::string_view name) {
    const SceneEntry* e = list.find(name);
    if (!e) {
        logger.error("no scene named \"" + std::string(name) + "\"");
        return false;
    }
    return loadScene(e->index);
}

bool Runtime::loadSceneImmediately(int index) {
    if (!hasScene(index)) {
        logger.error("no scene with index " + std::to_string(index));
        return false;
    }
    // Destroying the scene whose code is running would pull it from under that code.
    if (sceneCodeDepth > 0) {
        logger.warning(
            "scene " + std::to_string(index) +
            " asked to load at once from inside a running scene; it loads at the end of the frame");
        pendingLoad = index;
        return true;
    }
    switchScene(index);
    return true;
}

std::shared_ptr<AsyncLoad> Runtime::loadSceneAsync(int index) {
    auto load = std::make_shared<AsyncLoad>();
    load->sceneIndex = index;
    if (!hasScene(index)) {
        logger.error("no scene with index " + std::to_string(index));
        return load; // never completes, like a load of a scene that is not in the build
    }
    // An earlier background load is replaced, and its handle never reports done.
    asyncLoad = load;
    asyncReady = false;
    return load;
}

void Runtime::keepAcrossLoads(Object& root) {
    Scene& from = root.scene();
    // Only roots move, taking their whole subtree along; a child stays with its parent.
    if (&from == kept.get() || root.parent()) return;
    from.transferRoot(root, *kept);
}

void Runtime::switchScene(int index) {
    InSceneCode inside(*this);
    // Callers have already checked the index with hasScene, so the entry is used without a null
    // test.
    const SceneEntry* entry = list.find(index);
    // The old scene goes first so that the new one never sees its objects in a search.
    active.reset();
    active = std::make_unique<Scene>(*this, entry->index, entry->name);
    ++switches;
    entry->build(*active);
}

// A background load advances a step per frame, waits at 0.9 like an engine's loader, then switches.
void Runtime::advanceAsyncLoad() {
    if (!asyncLoad) return;
    if (asyncReady) {
        // Taken out before the switch, so a background load begun by the new scene's builder is
        // not lost.
        auto load = std::move(asyncLoad);
        asyncLoad.reset();
        asyncReady = false;
        switchScene(load->sceneIndex);
        load->progress = 1.0f;
        load->isDone = true;
        return;
    }
    // Progress reads 0.3, 0.6, then 0.9 on the third call; the fourth call switches.
    asyncLoad->progress = std::min(0.9f, asyncLoad->progress + 0.3f);
    if (asyncLoad->progress >= 0.9f) asyncReady = true;
}

void Runtime::frame(float unscaledDeltaTime) {
    InSceneCode inside(*this);
    Time& t = clock;
    t.unscaledDeltaTime = unscaledDeltaTime;
    t.unscaledTime += unscaledDeltaTime;
    // The cap applies before the scale: with a maximum of 0.1 and a scale of 0.5, a 0.4 second
    // frame advances game time by 0.05.
    t.deltaTime = std::min(unscaledDeltaTime, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    ++t.frameCount;

    for (FrameSystem* s : frameSystems) s->beginFrame(*this);

    // These pointers hold for all phases, since switches and unloads wait until the end.
    Scene* scenes[2] = {kept.get(), active.get()};
    for (Scene* s : scenes)
        if (s) s->runStarts();

    fixedAccumulator += t.deltaTime;
    const float frameDelta = t.deltaTime;
    // The remainder carries over: a delta of 0.05 with steps of 0.02 runs two and leaves 0.01. A
    // step of zero would never end the loop, hence the first test.
    while (t.fixedDeltaTime > 0.0f && fixedAccumulator >= t.fixedDeltaTime) {
        fixedAccumulator -= t.fixedDeltaTime;
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        for (Scene* s : scenes)
            if (s) s->runFixedUpdate();
        for (Scene* s : scenes)
            if (s) s->runSystemsFixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
        for (Scene* s : scenes)
            if (s) s->runStarts(); // objects a fixed step created start before their first update
    }
    t.deltaTime = frameDelta;

    for (Scene* s : scenes)
        if (s) s->runStarts();
    for (Scene* s : scenes)
        if (s) s->runUpdate();
    // Routines see this frame's updates, and lateUpdate sees what the routines changed.
    scheduler.step();
    for (Scene* s : scenes)
        if (s) s->runLateUpdate();
    for (Scene* s : scenes)
        if (s) s->runBeforeRender();
    for (FrameSystem* s : frameSystems) s->render(*this);

    for (Scene* s : scenes)
        if (s) s->flushDestroys();
    if (pendingUnload) {
        unloadNow();
    } else if (pendingLoad >= 0) {
        int index = pendingLoad;
        // Cleared first, so a load requested while switching stays pending for the next frame.
        pendingLoad = -1;
        asyncLoad.reset();
        switchScene(index);
    } else {
        advanceAsyncLoad();
    }
    for (FrameSystem* s : frameSystems) s->endFrame(*this);
}

} // namespace engine
