// Named object templates: cloning by name, replacing a template, unknown names, and the scene's lifetime.
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/core/template_registry.hpp"

using namespace engine;

namespace {

// Checks a registry of named builder functions that belongs to a scene. A builder is added under a
// name, and instantiating that name runs it against the scene and returns the root of a new tree.
// ObjectTemplate carries just the name and looks it up on use, so it can be made before or after
// the builder is added.
struct Templates : ::testing::Test {
    Runtime rt;
    std::shared_ptr<MemorySink> sink = std::make_shared<MemorySink>();
    void SetUp() override {
        rt.log().addSink(sink);
        rt.sceneList().add(0, "Race", [](Scene&) {});
        rt.loadSceneImmediately(0);
    }
    // Unloads while the runtime and the sink are both still alive.
    void TearDown() override { rt.unloadScenes(); }
    Scene& scene() { return *rt.activeScene(); }
};

// A builder returns the root of what it made; the child hangs below it.
Object& tag(Scene& s) {
    Object& o = s.createObject("NameTag");
    s.createObject("Place", &o);
    return o;
}

} // namespace

TEST_F(Templates, EachCopyIsAFreshTreeInTheScene) {
    templates(scene()).add("NameTag", tag);
    const ObjectTemplate field{"NameTag"};
    Object* a = field.instantiate(scene());
    Object* b = field.instantiate(scene());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name, "NameTag");
    // One child on the first copy, even after a second was made, shows that the copies share no
    // tree.
    EXPECT_EQ(a->childCount(), 1u);
    EXPECT_EQ(&a->scene(), &scene());
}

TEST_F(Templates, AddingANameAgainReplacesItsBuilderAndKeepsItsPlace) {
    TemplateRegistry& registry = templates(scene());
    registry.add("zonda", [](Scene& s) -> Object& { return s.createObject("old"); });
    registry.add("futo", [](Scene& s) -> Object& { return s.createObject("futo"); });
    registry.add("zonda", [](Scene& s) -> Object& { return s.createObject("zonda"); });
    // Replacing "zonda" keeps it first, ahead of the later "futo".
    EXPECT_EQ(registry.names(), (std::vector<std::string>{"zonda", "futo"}));
    EXPECT_EQ(registry.instantiate("zonda", scene())->name, "zonda");
}

TEST_F(Templates, AnUnknownNameGivesNullAndSaysWhich) {
    EXPECT_FALSE(ObjectTemplate{});
    EXPECT_EQ(ObjectTemplate{"SkidSmoke"}.instantiate(scene()), nullptr);
    EXPECT_TRUE(sink->contains("no object template named \"SkidSmoke\" in scene \"Race\""));
    EXPECT_FALSE(templates(scene()).has("SkidSmoke"));
}

TEST_F(Templates, TheRegistryAndWhatItsBuildersHoldGoWithTheScene) {
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> watch = held;
    templates(scene()).add("car", [held](Scene& s) -> Object& { return s.createObject("car"); });
    // From here the builder's captured copy is the sole owner, so the weak pointer tells whether
    // the builder still exists.
    held.reset();
    EXPECT_FALSE(watch.expired());
    // Loading the same index again still builds a new scene, with an empty registry.
    rt.loadSceneImmediately(0);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(templates(scene()).has("car"));
}
