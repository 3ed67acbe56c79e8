// The fixed list of scenes: index, name and the builder that fills a fresh scene.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

struct SceneEntry {
    int index;
    std::string name;
    std::function<void(Scene&)> build;
};

class SceneList {
public:
    void add(int index, std::string name, std::function<void(Scene&)> build) {
        entries.push_back({index, std::move(name), std::move(build)});
    }
    const SceneEntry* find(int index) const {
        for (auto& e : entries)
            if (e.index == index) return &e;
        return nullptr;
    }
    const SceneEntry* find(std::string_view name) const {
        for (auto& e : entries)
            if (e.name == name) return &e;
        return nullptr;
    }
    const std::vector<SceneEntry>& all() const { return entries; }

private:
    std::vector<SceneEntry> entries;
};

} // namespace engine
