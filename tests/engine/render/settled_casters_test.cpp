// Which casters count as settled for the kept shadow map, and when the kept shadows are out of date.
#include <gtest/gtest.h>

#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/settled_casters.hpp"
#include "render_fixture.hpp"

using namespace engine;

namespace {

// Drives SettledCasters by hand, with no renderer. Each step lists the casters under a new frame
// number and lets split sort them into settled and moving; settle repeats this until both have
// stood still, then hands the settled list to keep, which matches later compares against.
struct Settling : engine::test::RenderScene {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>(makeBox(glm::vec3(1.0f)));
    Object& still = scene().createObject("still");
    Object& other = scene().createObject("other");
    MeshRenderer& a = still.addComponent<MeshRenderer>(mesh, std::make_shared<Material>());
    // A mesh of its own, so that editing the first caster's mesh leaves this one settled.
    MeshRenderer& b = other.addComponent<MeshRenderer>(std::make_shared<Mesh>(makeBox(glm::vec3(1.0f))),
                                                       std::make_shared<Material>());
    SettledCasters casters;
    std::vector<DrawItem> settled, moving;
    std::uint64_t frame = 0;
    bool withB = true;

    void step() {
        std::vector<DrawItem> all;
        for (MeshRenderer* r : {&a, &b})
            if (r != &b || withB) all.push_back({r, r->mesh.get(), nullptr, r->transform().localToWorld()});
        casters.split(all, ++frame, settled, moving);
    }
    void settle() {
        // One step more than settleFrames, since a caster counts as moving when first seen.
        for (int i = 0; i <= SettledCasters::settleFrames; ++i) step();
        casters.keep(settled);
    }
};

} // namespace

TEST_F(Settling, CastersSettleAfterStandingStillAndTheKeptSetMatchesUntilOneChanges) {
    step();
    EXPECT_TRUE(settled.empty()) << "a caster just seen is moving";
    settle();
    EXPECT_EQ(settled.size(), 2u);
    step();
    EXPECT_TRUE(casters.matches(settled));

    struct Change {
        const char* what;
        std::function<void(Settling&)> apply;
    };
    const Change changes[] = {
        {"moved", [](Settling& t) { t.still.transform.setLocalPosition({0, 0, 0.01f}); }},
        {"mesh edited", [](Settling& t) { t.mesh->markChanged(); }},
        {"caster gone", [](Settling& t) { t.withB = false; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        withB = true;
        // Each case settles afresh, because the one before left a caster moving or missing.
        settle();
        c.apply(*this);
        step();
        EXPECT_FALSE(casters.matches(settled)) << "the kept shadows are out of date";
        // When b is gone, the one left is a.
        EXPECT_EQ(settled.size(), 1u) << "the changed one moves, the other stays settled";
    }
}
