// NetworkView: names a networked object to the room (view id, owner, template, creation data) and routes
// the remote calls that reach it by method name to handlers of the object's components.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/net/pose_interpolator.hpp"
#include "engine/net/wire/values.hpp"

namespace engine::net {

class NetClient;

struct RpcInfo {
    int senderActor = 0; // who sent it; the local actor for a call run at once on the sender
};

class NetworkView : public engine::Component {
public:
    using RpcHandler = std::function<void(const RpcInfo&, const NetValues&)>;

    // A view the scene itself holds takes a fixed id from 1 to 999, the same on every client. A copy
    // made through the client takes its identity from it, whatever is passed here.
    explicit NetworkView(std::uint32_t sceneViewId = 0) : viewId(sceneViewId) {}

    std::uint32_t viewId = 0;
    int ownerActor = 0; // 0 for a scene view
    std::string templateName;
    NetValues instantiationData;
    std::uint8_t group = 0;
    bool streamPose = true; // an owned copy sends its pose; other clients' copies follow it
    // The object whose pose streams, when not the view's own: a car's body, which its physics moves under
    // a root that stays put. Other clients set that object's pose.
    engine::Object* poseSource = nullptr;

    bool isSceneView() const { return viewId != 0 && viewId < firstActorViewId; }
    // Owned by this client; a scene view counts as the master client's.
    bool isMine() const;
    // The actor who controls the object: its owner, or the master client for a scene view.
    int controllerActor() const;

    // Registers the handler of a method; a later one of the same name replaces it.
    void onRpc(std::string method, RpcHandler handler);
    void removeRpc(std::string_view method);
    // Sends the call to the room; with All, it also runs here at once, inside this call.
    void rpc(std::string_view method, RpcTarget target = RpcTarget::All, const NetValues& args = {});

    void awake() override;
    void onDestroy() override;

    // For the client.
    bool dispatch(std::string_view method, const RpcInfo& info, const NetValues& args);
    PoseInterpolator& poses() { return interpolator; }
    engine::Object& poseObject() const { return poseSource ? *poseSource : object(); }
    // On another client's copy: the moment of the owner's clock (its low 32 bits of microseconds,
    // unwrapped) that the pose shown now stands for; 0 before the first.
    std::int64_t shownPoseTime() const { return shownAtSenderUs; }
    void setShownPoseTime(std::int64_t senderUs) { shownAtSenderUs = senderUs; }
    NetClient* netClient() const { return client; }
    struct StreamState {
        std::int64_t lastSentUs = 0;  // this client's clock when it went
        std::int64_t lastStampUs = 0; // the moment it stood for
        glm::vec3 lastPosition{0.0f};
        bool hasLast = false;
    };
    StreamState& stream() { return sent; }
    void detachClient() { client = nullptr; }

private:
    NetClient* client = nullptr;
    std::vector<std::pair<std::string, RpcHandler>> handlers;
    PoseInterpolator interpolator;
    StreamState sent;
    std::int64_t shownAtSenderUs = 0;
};

} // namespace engine::net
