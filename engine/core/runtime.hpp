// Runtime: the clock, the scene list and loads, the frame loop's order of phases, and the services.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/scene_list.hpp"
#include "engine/core/time.hpp"

namespace engine {

class Runtime;

// An engine-wide stage of the frame: input polling, rendering, sound.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void beginFrame(Runtime&) {} // before any hook: poll input
    virtual void render(Runtime&) {}     // after lateUpdate
    virtual void endFrame(Runtime&) {}   // after destroys and scene switches
};

// A background scene load; its progress stops at 0.9 until the switch, then reads 1 and done.
struct AsyncLoad {
    int sceneIndex = -1;
    float progress = 0.0f;
    bool isDone = false;
};

class Runtime {
public:
    Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    Time& time() { return clock; }
    const Time& time() const { return clock; }
    Log& log() { return logger; }
    Random& random() { return rng; }
    RoutineScheduler& routines() { return scheduler; }
    SceneList& sceneList() { return list; }

    Scene* activeScene() const { return active.get(); }
    Scene& keptScene() { return *kept; }
    int activeSceneIndex() const { return active ? active->index() : -1; }
    std::string activeSceneName() const { return active ? active->name() : std::string(); }
    bool isSceneLoaded(std::string_view name) const { return active && active->name() == name; }
    bool hasScene(int index) const { return list.find(index) != nullptr; }
    // How many times a scene was made the active one, so far.
    std::uint64_t sceneSwitches() const { return switches; }

    // Switches at the end of the current frame; false (and a log line) for an index not in the list.
    bool loadScene(int index);
    bool loadScene(std::string_view name);
    // Builds the scene now; for start-up and tests, outside a frame. Asked from inside a frame, a scene
    // builder or a destroy hook, where the scene it would replace is still running, it waits for the end
    // of the frame like loadScene (and says so).
    bool loadSceneImmediately(int index);
    std::shared_ptr<AsyncLoad> loadSceneAsync(int index);

    // Destroys every scene, kept objects included; for shutdown, before the services they use go away.
    // Asked from inside scene code, it waits for the end of the frame.
    void unloadScenes();

    // Moves a root object out of the active scene so that it survives loads.
    void keepAcrossLoads(Object& root);

    // One whole frame of the loop, with this much wall time since the last one.
    void frame(float unscaledDeltaTime);

    void addFrameSystem(FrameSystem& s) { frameSystems.push_back(&s); }
    void removeFrameSystem(FrameSystem& s);

    // Services the platform layer provides (profile store, input, audio...), looked up by type.
    template <class T> void provide(T* service) {
        for (auto& [key, ptr] : services)
            if (key == typeKey<T>()) {
                ptr = service;
                return;
            }
        services.emplace_back(typeKey<T>(), service);
    }
    template <class T> T* service() const {
        for (auto& [key, ptr] : services)
            if (key == typeKey<T>()) return static_cast<T*>(ptr);
        return nullptr;
    }

    void quit() { quitFlag = true; }
    bool quitRequested() const { return quitFlag; }

private:
    template <class T> static const void* typeKey() {
        static const char key = 0;
        return &key;
    }
    void switchScene(int index);
    void advanceAsyncLoad();
    void unloadNow();
    // Counts the runtime's own calls into scene code (the frame, a scene's build and teardown) that are
    // under way, in which a scene must not be destroyed.
    struct InSceneCode {
        explicit InSceneCode(Runtime& rt) : rt(rt) { ++rt.sceneCodeDepth; }
        ~InSceneCode() { --rt.sceneCodeDepth; }
        Runtime& rt;
    };

    Time clock;
    Log logger;
    Random rng;
    RoutineScheduler scheduler;
    SceneList list;
    std::unique_ptr<Scene> kept;
    std::unique_ptr<Scene> active;
    std::vector<FrameSystem*> frameSystems;
    std::vector<std::pair<const void*, void*>> services;
    int pendingLoad = -1;
    std::uint64_t switches = 0;
    bool pendingUnload = false;
    int sceneCodeDepth = 0;
    std::shared_ptr<AsyncLoad> asyncLoad;
    bool asyncReady = false;
    double fixedAccumulator = 0.0;
    bool quitFlag = false;
};

} // namespace engine
