// A body's lone box collider off its centre of mass: a hull of the box's corners (for inertia, sweeps and
// rays) that meets static boxes through Bullet's box-box test instead of GJK and EPA.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

// The box's corners moved by `offset`, as a hull; `box` and `offset` stay along for the box-box test.
class OffsetBoxShape : public btConvexHullShape {
public:
    // Marks the shape in its user index; hulls are never tagged otherwise.
    static constexpr int kTag = 0x0ff5e7b0;

    OffsetBoxShape(const btBoxShape& source, const btTransform& offset);

    const btBoxShape& box() const { return boxShape; }
    const btTransform& offset() const { return boxOffset; }

private:
    btBoxShape boxShape;
    btTransform boxOffset;
};

// The shape as an OffsetBoxShape, or null when it is some other shape.
const OffsetBoxShape* asOffsetBox(const btCollisionShape* shape);

// Hull-box pairs in the dispatcher: box-box for an OffsetBoxShape, Bullet's own choice for other hulls.
// Hull-hull pairs: Bullet's own, resting while two offset boxes stand apart.
// Algorithms come from the dispatcher's pool, so a new pair allocates nothing on the heap.
class OffsetBoxDispatch {
public:
    void install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* fallback = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

    // Two hulls: Bullet's own pair, wrapped for two offset boxes so that it rests while they stand apart.
    struct HullPairFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* fallback = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    CreateFunc hullBox, boxHull;
    HullPairFunc hullHull;
};

} // namespace engine
