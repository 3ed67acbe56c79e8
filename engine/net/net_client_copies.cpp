// NetClient's networked copies: building them through the game's factory, view ids, remote calls,
// and the poses that owned copies send and other clients' copies follow.
#include <algorithm>

#include "engine/core/runtime.hpp"
#include "engine/core/time.hpp"
#include "engine/net/net_client.hpp"
#include "engine/net/network_view.hpp"

namespace engine::net {

NetworkView* NetClient::findView(std::uint32_t viewId) const {
    auto it = views.find(viewId);
    return it == views.end() ? nullptr : it->second;
}

void NetClient::adoptView(NetworkView& view) {
    if (pending && view.viewId == 0) {
        const PendingCopy& p = *pending;
        pending = nullptr; // the first view of the tree is the copy's
        view.viewId = p.viewId;
        view.ownerActor = p.owner;
        view.templateName = std::string(p.templateName);
        if (p.data) view.instantiationData = *p.data;
        view.group = p.group;
        view.object().transform.setPositionAndRotation(p.position, p.rotation);
    }
    if (view.viewId == 0) return;
    auto [it, fresh] = views.emplace(view.viewId, &view);
    if (!fresh && it->second != &view) {
        warn("two views with id " + std::to_string(view.viewId) + "; the newer one takes the calls");
        it->second = &view;
    }
}

void NetClient::forgetView(NetworkView& view) {
    auto it = views.find(view.viewId);
    if (it != views.end() && it->second == &view) views.erase(it);
}

void NetClient::viewGone(NetworkView& view) {
    auto it = views.find(view.viewId);
    if (it == views.end() || it->second != &view) return; // destroyed through the client: already told
    views.erase(it);
    if (view.isSceneView() || view.ownerActor == 0 || view.ownerActor != actor || !seated()) return;
    write(out, MsgType::Destroy, ViewMsg{view.viewId});
    sendOrKeep();
}

NetworkView* NetClient::build(const PendingCopy& copy) {
    if (!factory || !rt || !rt->activeScene()) return nullptr;
    pending = &copy;
    engine::Object* o = factory(copy.templateName, *rt->activeScene());
    NetworkView* view = o ? o->getComponent<NetworkView>() : nullptr;
    if (o && !view) view = &o->addComponent<NetworkView>(); // its awake takes the identity
    pending = nullptr;
    if (view && view->viewId != copy.viewId) { // the template's view came with a fixed id
        forgetView(*view);
        view->viewId = 0;
        pending = &copy;
        adoptView(*view);
        pending = nullptr;
    }
    return view;
}

std::uint32_t NetClient::allocateViewId() {
    for (std::uint32_t tries = 0; tries < limits::viewsPerActor - 1; ++tries) {
        std::uint32_t serial = nextViewSerial;
        nextViewSerial = nextViewSerial % (limits::viewsPerActor - 1) + 1;
        std::uint32_t id = static_cast<std::uint32_t>(actor) * limits::viewsPerActor + serial;
        if (!views.count(id)) return id;
    }
    return 0;
}

NetworkView* NetClient::instantiate(std::string_view templateName, const glm::vec3& position,
                                    const glm::quat& rotation, std::uint8_t group, const NetValues& data) {
    if (!seated()) {
        warn("instantiate \"" + std::string(templateName) + "\" needs a room");
        return nullptr;
    }
    if (templateName.empty() || templateName.size() > limits::nameLength) {
        warn("a template name is 1 to 32 bytes");
        return nullptr;
    }
    valueScratch.clear();
    ByteWriter w(valueScratch);
    if (!encodeValues(w, data)) {
        warn("creation data of \"" + std::string(templateName) + "\" is over the limits");
        return nullptr;
    }
    std::uint32_t id = allocateViewId();
    if (id == 0) {
        warn("no free view id left");
        return nullptr;
    }
    PendingCopy pc{id, actor, templateName, &data, group, position, rotation};
    NetworkView* view = build(pc);
    if (!view) {
        warn("no template named \"" + std::string(templateName) + "\" for a networked copy");
        return nullptr;
    }
    write(out, MsgType::Instantiate,
          CopyMsg{id, 0, templateName, {position.x, position.y, position.z},
                  {rotation.x, rotation.y, rotation.z, rotation.w}, group, valueScratch});
    sendOrKeep();
    return view;
}

bool NetClient::destroy(NetworkView& view) {
    if (view.isSceneView() || !view.isMine()) {
        warn("only the owner may destroy view " + std::to_string(view.viewId));
        return false;
    }
    if (seated()) {
        write(out, MsgType::Destroy, ViewMsg{view.viewId});
        sendOrKeep();
    }
    forgetView(view);
    view.object().destroy();
    return true;
}

void NetClient::destroyAllCopies() {
    std::erase_if(views, [](auto& entry) {
        NetworkView* v = entry.second;
        if (v->isSceneView()) return false;
        v->object().destroy();
        return true;
    });
}

void NetClient::rpc(NetworkView& view, std::string_view method, RpcTarget target, const NetValues& args) {
    RpcInfo self{actor};
    if (!seated()) {
        if (target == RpcTarget::All) {
            warn("remote call " + std::string(method) + " outside a room runs here only");
            view.dispatch(method, self, args);
        }
        return;
    }
    if (isMasterOnly(method) && !isMasterClient()) {
        warn("only the master client may call " + std::string(method));
        return;
    }
    if (method.empty() || method.size() > limits::nameLength) {
        warn("a remote call's name is 1 to 32 bytes");
        return;
    }
    valueScratch.clear();
    ByteWriter w(valueScratch);
    if (!encodeValues(w, args)) {
        warn("arguments of " + std::string(method) + " are over the limits");
        return;
    }
    // Sent before it runs here, so that calls the handler makes reach the others after this one.
    write(out, MsgType::Rpc, RpcMsg{0, view.viewId, method, target, valueScratch});
    sendOrKeep();
    bool runHere = target == RpcTarget::All || (target == RpcTarget::MasterClient && isMasterClient());
    if (runHere && !view.dispatch(method, self, args))
        warn("no handler for remote call " + std::string(method) + " on view " + std::to_string(view.viewId));
}

void NetClient::applyPoses(std::int64_t now) {
    if (!seated()) return;
    glm::vec3 p;
    glm::quat q;
    for (auto& [id, view] : views) {
        if (view->isSceneView() || view->isMine() || view->poses().empty() || !view->streamPose) continue;
        std::int64_t standsFor = 0;
        if (view->poses().follow(now, config.interpolationDelayS, config.extrapolationLimitS, p, q, &standsFor)) {
            view->poseObject().transform.setPositionAndRotation(p, q);
            view->setShownPoseTime(standsFor);
        }
    }
}

// A body's pose is the state of the last physics step, which the frame's clock has run past by up to a
// step: the pose stands for that step's moment, or other clients would place it up to a step late. The
// game's clock runs at its own rate to the wall clock's (a headless run may be paced faster), measured
// over the last second or more.
std::int64_t NetClient::poseMomentUs(std::int64_t now) const {
    if (!rt) return now;
    const Time& t = rt->time();
    const double behind = (t.time - t.fixedTime) / gameRate; // wall seconds
    if (behind <= 0.0 || behind > 1.0) return now;
    return now - static_cast<std::int64_t>(behind * 1e6);
}

void NetClient::measureGameRate(std::int64_t now) {
    if (!rt) return;
    const double game = rt->time().time;
    // Over a second or more: a paced headless run that falls behind catches up in a burst of frames, and
    // frame by frame its rate would swing from a tenth to ten times its average.
    if (rateWallUs == 0 || game < rateGameS) {
        rateWallUs = now;
        rateGameS = game;
        return;
    }
    const double wall = static_cast<double>(now - rateWallUs) * 1e-6;
    if (wall < 1.0) return;
    gameRate = std::clamp((game - rateGameS) / wall, 0.1, 100.0);
    rateWallUs = now;
    rateGameS = game;
}

void NetClient::sendPoses() {
    const std::int64_t now = nowUs();
    measureGameRate(now);
    if (clientState != ClientState::InRoom || !link || !welcomed) return;
    const std::int64_t stamp = poseMomentUs(now);
    auto interval = static_cast<std::int64_t>(1e6f / std::max(config.sendRateHz, 1.0f));
    // A frame or so early still counts as due, so that frames of 60 a second send every third one
    // (50 ms) instead of drifting to every fourth.
    const std::int64_t due = interval - interval / 8;
    bool sent = false;
    for (auto& [id, view] : views) {
        if (view->isSceneView() || !view->streamPose || view->ownerActor != actor || !view->isActiveAndEnabled())
            continue;
        NetworkView::StreamState& st = view->stream();
        if (now - st.lastSentUs < due) continue;
        const engine::Transform& source = view->poseObject().transform;
        glm::vec3 pos = source.position();
        glm::quat rot = source.rotation();
        glm::vec3 vel(0.0f);
        if (st.hasLast && stamp > st.lastStampUs)
            vel = (pos - st.lastPosition) / (static_cast<float>(stamp - st.lastStampUs) * 1e-6f);
        PoseRecord r;
        r.viewId = id;
        r.time = static_cast<std::uint32_t>(stamp);
        r.position[0] = pos.x, r.position[1] = pos.y, r.position[2] = pos.z;
        r.rotation[0] = rot.x, r.rotation[1] = rot.y, r.rotation[2] = rot.z, r.rotation[3] = rot.w;
        r.velocity[0] = vel.x, r.velocity[1] = vel.y, r.velocity[2] = vel.z;
        write(out, r);
        link->send(Channel::Pose, out);
        st.lastSentUs = now;
        st.lastStampUs = stamp;
        st.lastPosition = pos;
        st.hasLast = true;
        sent = true;
    }
    if (sent) link->flush();
}

} // namespace engine::net
