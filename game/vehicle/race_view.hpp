// RaceView: the race as the cars' own components see it (a brake zone needs the player's car, an online
// finish the results and the result panel). The race monitor is one; a scene without it has no race for them.
#pragma once

#include "engine/core/component.hpp"

namespace game {

class RaceView : public engine::Component {
public:
    engine::Object* pCar = nullptr; // the player's car (root object) on this device

    // ---- the online finish, as each car's Drive runs it ----
    // The car's lap, -1 when it has no counter.
    virtual int lapOf(const engine::Object& /*car*/) const { return -1; }
    // The car's place on the results board of this frame (0 first), -1 when it is on none.
    virtual int placeOf(const engine::Object& /*car*/) { return -1; }
    // True once no car can still be ahead of this finished one: every earlier finish has been heard of.
    virtual bool placeSettled(const engine::Object& /*car*/) { return true; }
    // The local player's own finish at the place (0 first): the result panel, its texts, the video.
    virtual void showOnlineFinish(int /*place*/) {}
    // The player with this actor number has finished the race.
    virtual void markFinished(int /*actorNumber*/) {}
    // The race screen's checkpoint counter, for the player's own car.
    virtual void showCheckpointCounter(const engine::Object& /*car*/) {}
};

} // namespace game
