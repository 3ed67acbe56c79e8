// OffsetBoxShape and its box-box collision algorithm.
#include "engine/physics/offset_box.hpp"

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

#include <algorithm>
#include <cmath>

#include <new>

namespace engine {

// Lets a box that sits off its body's origin collide as a box although Bullet sees a convex hull.
// OffsetBoxShape carries both forms: hull points for Bullet's general code, and a btBoxShape with
// its offset for the algorithms here. Against a plain box, the pair goes to Bullet's box-box
// detector; two offset boxes keep the convex-convex algorithm behind a cheap distance test.
// OffsetBoxDispatch::install puts the create functions into the dispatcher, and hulls without the
// tag go on to Bullet's own algorithms.
const OffsetBoxShape* asOffsetBox(const btCollisionShape* shape) {
    // Ordinary hulls share the shape type, so the tag in the user index has to match too before
    // the cast is valid. No other convex hull may carry kTag.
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
        // A pair that is filtered out gets no manifold, and processCollision then returns at once.
        // A manifold taken here belongs to this algorithm until the destructor releases it.
        if (m_dispatcher->needsCollision(body0->getCollisionObject(), body1->getCollisionObject()))
            manifold = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
    }
    ~OffsetBoxAlgorithm() override {
        if (manifold) m_dispatcher->releaseManifold(manifold);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        if (!manifold) return;
        // Copies, because boxOf moves each frame from the body to its box: an unrotated body at
        // (10, 0, 0) with offset (0, 1, 0) gives a box at (10, 1, 0).
        btTransform frame0 = body0->getWorldTransform(), frame1 = body1->getWorldTransform();
        const btBoxShape* box0 = boxOf(body0->getCollisionShape(), frame0);
        const btBoxShape* box1 = boxOf(body1->getCollisionShape(), frame1);
        // Must come before the detector runs, which adds its points to the manifold through the
        // result.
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
        // 1 stands for the whole step: this pair reports no earlier impact.
        return 1.0f;
    }

    void getAllContactManifolds(btManifoldArray& out) override {
        if (manifold) out.push_back(manifold);
    }

private:
    // Whatever is not an offset box is taken to be a plain btBoxShape, so this algorithm may only
    // be created for those two kinds. A plain box leaves the frame unchanged.
    static const btBoxShape* boxOf(const btCollisionShape* shape, btTransform& frame) {
        if (const OffsetBoxShape* o = asOffsetBox(shape)) {
            frame = frame * o->offset();
            return &o->box();
        }
        return static_cast<const btBoxShape*>(shape);
    }

    btPersistentManifold* manifold = nullptr;
};

// A lower bound of the distance between two boxes: their widest gap along the six face normals (zero or
// less when none of those axes parts them).
float boxGap(const btTransform& a, const btVector3& ha, const btTransform& b, const btVector3& hb) {
    const btVector3 d = b.getOrigin() - a.getOrigin();
    float gap = -BT_LARGE_FLOAT;
    for (int side = 0; side < 2; ++side) {
        const btMatrix3x3& own = side == 0 ? a.getBasis() : b.getBasis();
        const btMatrix3x3& other = side == 0 ? b.getBasis() : a.getBasis();
        const btVector3& hOwn = side == 0 ? ha : hb;
        const btVector3& hOther = side == 0 ? hb : ha;
        for (int i = 0; i < 3; ++i) {
            const btVector3 axis = own.getColumn(i);
            float reach = hOwn[i];
            // Adds the other box's half extent as projected on this axis. With half extents of 1,
            // a box turned 45 degrees about z reaches 0.707 + 0.707 = 1.414 along x.
            for (int j = 0; j < 3; ++j) reach += hOther[j] * std::abs(axis.dot(other.getColumn(j)));
            gap = std::max(gap, std::abs(d.dot(axis)) - reach);
        }
    }
    return gap;
}

// Room kept beyond what a contact can reach, far above the rounding of the gap.
constexpr float kPairClearance = 0.05f;

// Two cars' hulls: Bullet's own convex pair, which runs GJK every step for as long as the cars' bounds
// overlap. While the pair holds no contact and the boxes stand apart by more than any contact could reach
// (both margins twice, as GJK measures within them, and the manifold's breaking distance), that GJK adds
// nothing and refreshes nothing, so it is left out.
class HullPairAlgorithm : public btCollisionAlgorithm {
public:
    HullPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, btConvexConvexAlgorithm* pair)
        : btCollisionAlgorithm(ci), inner(pair) {}
    ~HullPairAlgorithm() override {
        // The inner pair was built by placement new in dispatcher memory, so it is destroyed by
        // hand first and its memory handed back after.
        inner->~btConvexConvexAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(inner);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        const btPersistentManifold* manifold = inner->getManifold();
        // Without a manifold there is no breaking distance to read, and a manifold that holds
        // points needs the inner run to refresh or drop them; both cases go on to GJK.
        if (manifold && manifold->getNumContacts() == 0) {
            const OffsetBoxShape* a = asOffsetBox(body0->getCollisionShape());
            const OffsetBoxShape* b = asOffsetBox(body1->getCollisionShape());
            // With margins of 0.04, a breaking distance of 0.02 and no extra closest-point
            // distance, reach is 0.16 + 0.02 + 0.05 = 0.23. Boxes 0.3 apart are skipped, boxes 0.2
            // apart are not. The gap is taken between the boxes without margins, since reach
            // already counts them.
            const float reach = 2.0f * (a->getMargin() + b->getMargin()) +
                                manifold->getContactBreakingThreshold() +
                                result->m_closestPointDistanceThreshold + kPairClearance;
            if (boxGap(body0->getWorldTransform() * a->offset(), a->box().getHalfExtentsWithoutMargin(),
                       body1->getWorldTransform() * b->offset(), b->box().getHalfExtentsWithoutMargin()) > reach)
                return;
        }
        inner->processCollision(body0, body1, info, result);
    }

    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1, const btDispatcherInfo& info,
                                   btManifoldResult* result) override {
        return inner->calculateTimeOfImpact(body0, body1, info, result);
    }

    void getAllContactManifolds(btManifoldArray& out) override { inner->getAllContactManifolds(out); }

private:
    btConvexConvexAlgorithm* inner;
};

} // namespace

OffsetBoxShape::OffsetBoxShape(const btBoxShape& source, const btTransform& offset)
    : boxShape(source.getHalfExtentsWithMargin()), boxOffset(offset) {
    // Bullet keeps a box's outer size when its margin changes, so this matches the source in both
    // size and margin.
    boxShape.setMargin(source.getMargin());
    // The hull adds its margin around its points, so they start from the reduced box: a half
    // extent of 1 with margin 0.04 puts them at 0.96.
    const btVector3 h = source.getHalfExtentsWithoutMargin();
    // The bits of i pick the signs: i = 5 gives +x, -y, +z. Passing false puts off the bounds
    // update, so recalcLocalAabb has to follow the loop.
    for (int i = 0; i < 8; ++i)
        addPoint(offset * btVector3(i & 1 ? h.x() : -h.x(), i & 2 ? h.y() : -h.y(), i & 4 ? h.z() : -h.z()),
                 false);
    recalcLocalAabb();
    setMargin(source.getMargin());
    setUserIndex(kTag);
}

// The dispatcher keeps pointers to this object's members, and those keep pointers to the
// configuration's create functions, so both must stay in place while the dispatcher makes pairs.
// Bullet looks pairs up by ordered type, hence separate entries for hull-box and box-hull.
void OffsetBoxDispatch::install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config) {
    hullBox.fallback =
        config.getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    boxHull.fallback =
        config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE);
    hullHull.fallback =
        config.getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE);
    dispatcher.registerCollisionCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &hullBox);
    dispatcher.registerCollisionCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE, &hullHull);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE, &boxHull);
}

btCollisionAlgorithm*
OffsetBoxDispatch::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                        const btCollisionObjectWrapper* body0,
                                                        const btCollisionObjectWrapper* body1) {
    if (!asOffsetBox(body0->getCollisionShape()) && !asOffsetBox(body1->getCollisionShape()))
        return fallback->CreateCollisionAlgorithm(ci, body0, body1);
    // The dispatcher frees its algorithms itself, so the memory has to come from it and not from
    // plain new.
    void* at = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(OffsetBoxAlgorithm));
    return new (at) OffsetBoxAlgorithm(ci, body0, body1);
}

btCollisionAlgorithm*
OffsetBoxDispatch::HullPairFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                          const btCollisionObjectWrapper* body0,
                                                          const btCollisionObjectWrapper* body1) {
    // Built first because both outcomes need it: returned as it is when either hull is untagged,
    // otherwise handed to the wrapper, which then owns it.
    btCollisionAlgorithm* pair = fallback->CreateCollisionAlgorithm(ci, body0, body1);
    if (!asOffsetBox(body0->getCollisionShape()) || !asOffsetBox(body1->getCollisionShape())) return pair;
    // The default configuration pairs two hulls with its convex-convex algorithm.
    void* at = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(HullPairAlgorithm));
    return new (at) HullPairAlgorithm(ci, static_cast<btConvexConvexAlgorithm*>(pair));
}

} // namespace engine
