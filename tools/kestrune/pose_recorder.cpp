// The pose recorder: a frame system writing one line per networked copy per frame.
//   O <view> <moment> <x> <y> <z>         a copy this client owns, at the end of the frame, with the moment
//                                         its pose stands for (the last physics step's)
//   S <view> <standsFor> <now> <x> <y> <z> another client's copy as shown here
// Times are microseconds of the machine's steady clock, as the pose stream carries them (the low 32 bits,
// unwrapped), so the logs of games on one machine line up.
#include "tools/kestrune/pose_recorder.hpp"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/app/script_commands.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/net/net_client.hpp"
#include "engine/net/network_view.hpp"

namespace game {

namespace {

class PoseRecorder : public engine::FrameSystem {
public:
    explicit PoseRecorder(std::FILE* file) : file(file) {}
    ~PoseRecorder() override { std::fclose(file); }
    void endFrame(engine::Runtime& rt) override {
        const engine::Scene* scene = rt.activeScene();
        if (!scene) return;
        using namespace std::chrono;
        const auto now = static_cast<std::uint32_t>(
            duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
        const engine::net::NetClient* client = rt.service<engine::net::NetClient>();
        // An owned body's pose is that of the last physics step, and stands for its moment.
        const auto moment = client ? static_cast<std::uint32_t>(client->poseMomentUs()) : now;
        for (const engine::net::NetworkView* v : scene->findObjectsOfType<engine::net::NetworkView>()) {
            if (v->viewId == 0 || v->isSceneView()) continue;
            const glm::vec3 p = v->poseObject().transform.position();
            if (v->isMine())
                std::fprintf(file, "O %u %u %.3f %.3f %.3f\n", v->viewId, moment, p.x, p.y, p.z);
            else if (v->shownPoseTime() != 0)
                std::fprintf(file, "S %u %u %u %.3f %.3f %.3f\n", v->viewId,
                             static_cast<std::uint32_t>(v->shownPoseTime()), now, p.x, p.y, p.z);
        }
    }

private:
    std::FILE* file;
};

// Starts the recorder for the rest of the run; it stops with the script.
class RecordPoses : public engine::ScriptAction {
public:
    explicit RecordPoses(std::string path) : path(std::move(path)) {}
    ~RecordPoses() override {
        if (recorder && runtime) runtime->removeFrameSystem(*recorder);
    }
    engine::ScriptStatus step(engine::ScriptContext& c) override {
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (!f) return engine::ScriptStatus::failed("cannot write " + path);
        recorder = std::make_unique<PoseRecorder>(f);
        runtime = &c.runtime;
        runtime->addFrameSystem(*recorder);
        return engine::ScriptStatus::done();
    }

private:
    std::string path;
    std::unique_ptr<PoseRecorder> recorder;
    engine::Runtime* runtime = nullptr;
};

} // namespace

void addPoseRecorderCommand(engine::ScriptCommands& commands) {
    commands.add("record poses", "record poses FILE",
                 [](const engine::ScriptArgs& args, std::string&) -> std::unique_ptr<engine::ScriptAction> {
                     if (args.size() != 1) return nullptr;
                     return std::make_unique<RecordPoses>(args[0]);
                 });
}

} // namespace game
