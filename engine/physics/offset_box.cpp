// OffsetBoxShape and its box-box collision algorithm.
#include "engine/physics/offset_box.hpp"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <new>

namespace engine {

const OffsetBoxShape* asOffsetBox(const btCollisionShape* shape) {
    if (shape->getShapeType() != CONVEX_HULL_SHAPE_PROXYTYPE || shape->getUserIndex() != OffsetBoxShape::kTag)
        return nullptr;
    return static_cast<const OffsetBoxShape*>(shape);
}

namespace {

// Bullet's box-box algorithm, with the offset box standing in for the hull.
class OffsetBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    OffsetBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                       const btCollisionObjectWrapper* body1)
        : btActivatingCollisionAlgorithm(ci, body0, body1) {
        if (m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject()))
            manifold = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
    }
    ~OffsetBoxAlgorithm() override {
        if (manifold) m_dispatcher->releaseManifold(manifold);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        if (!manifold) return;
        btTransform frame0 = body0->getWorldTransform(), frame1 = body1->getWorldTransform();
        const btBoxShape* box0 = boxOf(body0->getCollisionShape(), frame0);
        const btBoxShape* box1 = boxOf(body1->getCollisionShape(), frame1);
        result->setPersistentManifold(manifold);
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
        input.m_transformA = frame0;
        input.m_transformB = frame1;
        btBoxBoxDetector detector(box0, box1);
        detector.getClosestPoints(input, *result, info.m_debugDraw);
        // Persistent contacts, as Bullet's box-box pair keeps them.
        result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }

    void getAllContactManifolds(btManifoldArray& out) override {
        if (manifold) out.push_back(manifold);
    }

private:
    static const btBoxShape* boxOf(const btCollisionShape* shape, btTransform& frame) {
        if (const OffsetBoxShape* o = asOffsetBox(shape)) {
            frame = frame * o->offset();
            return &o->box();
        }
        return static_cast<const btBoxShape*>(shape);
    }

    btPersistentManifold* manifold = nullptr;
};

} // namespace

OffsetBoxShape::OffsetBoxShape(const btBoxShape& source, const btTransform& offset)
    : boxShape(source.getHalfExtentsWithMargin()), boxOffset(offset) {
    boxShape.setMargin(source.getMargin());
    const btVector3 h = source.getHalfExtentsWithoutMargin();
    for (int i = 0; i < 8; ++i)
        addPoint(offset * btVector3(i & 1 ? h.x() : -h.x(), i & 2 ? h.y() : -h.y(), i & 4 ? h.z() : -h.z()),
                 false);
    recalcLocalAabb();
    setMargin(source.getMargin());
    setUserIndex(kTag);
}

void OffsetBoxDispatch::install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config) {
    hullBox.fallback =
        config.getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    boxHull.fallback =
        config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE);
    dispatcher.registerCollisionCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &hullBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE, &boxHull);
}

btCollisionAlgorithm*
OffsetBoxDispatch::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                        const btCollisionObjectWrapper* body0,
                                                        const btCollisionObjectWrapper* body1) {
    if (!asOffsetBox(body0->getCollisionShape()) && !asOffsetBox(body1->getCollisionShape()))
        return fallback->CreateCollisionAlgorithm(ci, body0, body1);
    void* at = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(OffsetBoxAlgorithm));
    return new (at) OffsetBoxAlgorithm(ci, body0, body1);
}

} // namespace engine
