// Material: how a surface is shaded and blended (colour, opacity, blend factors, depth write,
// keywords, render queue, emission).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// Numbered as shader authors know them, so a material set up by number (5 = source alpha,
// 10 = one minus source alpha) means the same here.
enum class BlendFactor : int {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};

namespace RenderQueue {
constexpr int Background = 1000;
constexpr int Geometry = 2000; // opaque
constexpr int AlphaTest = 2450;
constexpr int Transparent = 3000; // drawn after the opaque ones, back to front
constexpr int Overlay = 4000;
constexpr int FromShader = -1; // the shader's own queue: Geometry
} // namespace RenderQueue

class Material {
public:
    Material() = default;
    explicit Material(const glm::vec4& colour) : colour(colour) {}

    std::string name;
    glm::vec4 colour{1.0f};   // multiplies the vertex colours; alpha is the opacity
    glm::vec3 emission{0.0f}; // added unlit: brake lights, lamps
    BlendFactor srcBlend = BlendFactor::One;
    BlendFactor dstBlend = BlendFactor::Zero;
    bool depthWrite = true;
    int renderQueue = RenderQueue::FromShader;

    float opacity() const { return colour.a; }
    void setOpacity(float a) { colour.a = a; }
    int resolvedRenderQueue() const { return renderQueue < 0 ? RenderQueue::Geometry : renderQueue; }
    // Queues past the middle of alpha-test and transparent are sorted back to front.
    bool isTransparent() const { return resolvedRenderQueue() > 2500; }
    bool blends() const { return !(srcBlend == BlendFactor::One && dstBlend == BlendFactor::Zero); }

    // Ready-made set-ups: plain opaque, and alpha-blended without depth writes.
    void makeOpaque();
    void makeTransparent();

    void enableKeyword(std::string_view keyword);
    void disableKeyword(std::string_view keyword);
    bool isKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& keywords() const { return keywordList; }

    // Named properties: "_SrcBlend", "_DstBlend" and "_ZWrite" read and set the fields above; other
    // names are kept as plain values (e.g. "_Mode") for whoever reads them back.
    void setFloat(std::string_view property, float value);
    void setInt(std::string_view property, int value) { setFloat(property, static_cast<float>(value)); }
    float getFloat(std::string_view property) const;
    int getInt(std::string_view property) const { return static_cast<int>(getFloat(property)); }
    bool hasProperty(std::string_view property) const;

    // Same drawing state apart from colour: such materials can share one merged mesh.
    bool sameStateAs(const Material& other) const;

private:
    std::vector<std::string> keywordList;
    std::vector<std::pair<std::string, float>> properties;
};

} // namespace engine
