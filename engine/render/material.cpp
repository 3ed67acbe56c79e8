// Material presets, keywords and the named properties that map onto the drawing state.
#include "engine/render/material.hpp"

#include <algorithm>

namespace engine {

// Sets a surface's blending, depth writes and queue, either through two presets or through named
// properties. The three built-in names go straight to the public fields, so presets and named
// values overwrite each other; other names live in a list searched from the front. Setting blend
// factors by name leaves renderQueue alone, so a material switched to blending that way also needs
// its queue set to count as transparent.
void Material::makeOpaque() {
    srcBlend = BlendFactor::One;
    dstBlend = BlendFactor::Zero;
    depthWrite = true;
    renderQueue = RenderQueue::FromShader;
}

void Material::makeTransparent() {
    srcBlend = BlendFactor::SrcAlpha;
    dstBlend = BlendFactor::OneMinusSrcAlpha;
    depthWrite = false;
    renderQueue = RenderQueue::Transparent;
}

void Material::enableKeyword(std::string_view keyword) {
    if (!isKeywordEnabled(keyword)) keywordList.emplace_back(keyword);
}

void Material::disableKeyword(std::string_view keyword) {
    keywordList.erase(std::remove(keywordList.begin(), keywordList.end(), keyword), keywordList.end());
}

bool Material::isKeywordEnabled(std::string_view keyword) const {
    return std::find(keywordList.begin(), keywordList.end(), keyword) != keywordList.end();
}

namespace {
// The cast truncates towards zero: 5.9 gives 5 (SrcAlpha), while 11 lies past the last factor and
// becomes One.
BlendFactor toBlend(float v) {
    int i = static_cast<int>(v);
    return i >= 0 && i <= 10 ? static_cast<BlendFactor>(i) : BlendFactor::One;
}
} // namespace

void Material::setFloat(std::string_view property, float value) {
    if (property == "_SrcBlend") {
        srcBlend = toBlend(value);
    } else if (property == "_DstBlend") {
        dstBlend = toBlend(value);
    } else if (property == "_ZWrite") {
        depthWrite = value != 0.0f;
    } else {
        for (auto& [key, v] : properties)
            if (key == property) {
                v = value;
                return;
            }
        // Reached only when no entry has this name, so each name is stored once.
        properties.emplace_back(std::string(property), value);
    }
}

float Material::getFloat(std::string_view property) const {
    if (property == "_SrcBlend") return static_cast<float>(srcBlend);
    if (property == "_DstBlend") return static_cast<float>(dstBlend);
    if (property == "_ZWrite") return depthWrite ? 1.0f : 0.0f;
    for (const auto& [key, v] : properties)
        if (key == property) return v;
    return 0.0f;
}

bool Material::hasProperty(std::string_view property) const {
    if (property == "_SrcBlend" || property == "_DstBlend" || property == "_ZWrite") return true;
    return std::any_of(properties.begin(), properties.end(),
                       [&](const auto& p) { return p.first == property; });
}

// Queues are compared resolved, so FromShader matches an explicit 2000. Alpha must match although
// rgb may differ; keywords and stored properties are not compared.
bool Material::sameStateAs(const Material& o) const {
    return emission == o.emission && srcBlend == o.srcBlend && dstBlend == o.dstBlend &&
           depthWrite == o.depthWrite && resolvedRenderQueue() == o.resolvedRenderQueue() &&
           colour.a == o.colour.a;
}

} // namespace engine
