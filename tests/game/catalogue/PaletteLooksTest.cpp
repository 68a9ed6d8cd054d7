// The lit and dark looks of uncoloured marbles stand out from every colour a marble can be coloured with.
#include "catalogue/CatalogueContent.h"
#include "catalogue/Palette.h"

#include "engine/render/Material.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// sRGB (0..1) to CIELAB under D65, the space in which a distance of about 2 is just noticeable.
glm::vec3 Lab(glm::vec3 srgb) {
    auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    const glm::vec3 l(linear(srgb.r), linear(srgb.g), linear(srgb.b));
    const glm::vec3 xyz(glm::dot(l, glm::vec3(0.4124f, 0.3576f, 0.1805f)) / 0.95047f,
                        glm::dot(l, glm::vec3(0.2126f, 0.7152f, 0.0722f)),
                        glm::dot(l, glm::vec3(0.0193f, 0.1192f, 0.9505f)) / 1.08883f);
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116.0f * f(xyz.y) - 16.0f, 500.0f * (f(xyz.x) - f(xyz.y)), 200.0f * (f(xyz.y) - f(xyz.z))};
}

float DeltaE76(const engine::MaterialRef& a, const engine::MaterialRef& b) {
    return glm::length(Lab(glm::vec3(a->color)) - Lab(glm::vec3(b->color)));
}

TEST(PaletteLooksTest, LitAndDarkLooksAreFarFromEveryPaletteColourAndEachOther) {
    constexpr float kApart = 20.0f;
    const auto dir = mt::CatalogueContent::FindContentDir(nullptr);
    ASSERT_FALSE(dir.empty());
    const mt::PaletteLoadResult loaded = mt::Palette::Load(dir / mt::CatalogueContent::kPaletteFile);
    ASSERT_TRUE(loaded.palette) << loaded.error;
    const mt::Palette& palette = *loaded.palette;
    EXPECT_GE(DeltaE76(palette.MaterialWhiteDefault, palette.MaterialBlackDefault), kApart);
    for (int n = 0; n < palette.Count(); ++n) {
        SCOPED_TRACE(n);
        const engine::MaterialRef& colour = palette.listMaterials[static_cast<std::size_t>(n)];
        EXPECT_GE(DeltaE76(palette.MaterialWhiteDefault, colour), kApart) << "the lit look";
        EXPECT_GE(DeltaE76(palette.MaterialBlackDefault, colour), kApart) << "the dark look";
    }
}

// The distance itself, on colours whose CIELAB values are known.
TEST(PaletteLooksTest, DeltaE76MatchesKnownValues) {
    auto material = [](glm::vec3 c) {
        return std::make_shared<const engine::Material>(engine::Material{"m", glm::vec4(c, 1.0f), 0.5f});
    };
    EXPECT_NEAR(DeltaE76(material(glm::vec3(1.0f)), material(glm::vec3(0.0f))), 100.0f, 0.1f);
    EXPECT_NEAR(Lab({1.0f, 0.0f, 0.0f}).x, 53.24f, 0.1f); // sRGB red: L* 53.24, a* 80.09, b* 67.20
    EXPECT_NEAR(Lab({1.0f, 0.0f, 0.0f}).y, 80.09f, 0.2f);
    EXPECT_NEAR(Lab({1.0f, 0.0f, 0.0f}).z, 67.20f, 0.2f);
}

} // namespace
