// Emoji faces: a flattened yellow sphere, painted and built out at the front.
#include "EmojiModels.h"

#include "Palette.h"
#include "Shapes.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace modelgen {

namespace {

constexpr glm::vec3 kCentre{22.0f, 10.0f, 17.0f};
constexpr glm::vec3 kRadii{16.5f, 6.5f, 16.5f};
const std::vector<int> kCuts = {7, 13, 19, 25};

glm::vec3 Normal(glm::vec3 c) { return (c - kCentre) / kRadii; }

// Closed eye: an upward arc, like a smile turned over.
bool ClosedEye(glm::vec2 p, glm::vec2 centre) {
    return p.y >= centre.y - 0.5f && Shapes::InRing(p, centre, 2.4f, 3.9f);
}

} // namespace

VoxelGrid EmojiModels::Face() {
    VoxelGrid grid({44, 18, 35});
    grid.Fill(Colour::Yellow, Shapes::Ellipsoid(kCentre, kRadii));
    grid.Map([](glm::ivec3 p, std::uint8_t colour) {
        const glm::vec3 n = Normal(glm::vec3(p) + 0.5f);
        if (n.y > 0.25f || (n.z < -0.72f && n.y > -0.35f)) return Colour::Orange; // back and chin shade
        return colour;
    });
    // A curved shine on the upper left, as on the drawn emoji.
    grid.PaintFront(1, [](float x, float z) -> std::uint8_t {
        const glm::vec2 d = glm::vec2(x, z) - glm::vec2(kCentre.x, kCentre.z);
        const float angle = std::atan2(d.y, d.x);
        return Shapes::InRing(glm::vec2(x, z), {kCentre.x, kCentre.z}, 12.0f, 14.2f) && angle > 1.95f && angle < 2.75f
                   ? Colour::PaleYellow
                   : 0;
    });
    return grid;
}

BuiltModel EmojiModels::Cool() {
    VoxelGrid grid = Face();
    const auto lens = [](glm::vec2 p, float cx) {
        const glm::vec2 d = p - glm::vec2(cx, 21.0f);
        if (d.y > 0.0f) return std::abs(d.x) <= 6.5f && d.y <= 2.5f;
        return std::pow(std::abs(d.x) / 6.5f, 2.5f) + std::pow(std::abs(d.y) / 5.0f, 2.5f) <= 1.0f;
    };
    const auto glint = [](glm::vec2 p, float cx) {
        const glm::vec2 d = p - glm::vec2(cx - 2.5f, 21.0f);
        return std::abs(d.x - d.y) < 0.8f && std::abs(d.x + d.y) < 2.6f;
    };
    grid.Relief(1, [&](float x, float z) -> std::uint8_t {
        const glm::vec2 p(x, z);
        if (glint(p, kCentre.x - 7.0f) || glint(p, kCentre.x + 7.0f)) return Colour::White;
        if (lens(p, kCentre.x - 7.0f) || lens(p, kCentre.x + 7.0f)) return Colour::Black;
        if (std::abs(x - kCentre.x) <= 13.0f && z >= 22.5f && z <= 24.0f) return Colour::Black; // bridge
        return 0;
    });
    // The arms of the glasses run round the sides of the head.
    grid.Recolour(Colour::Black, [](glm::vec3 c) {
        return std::abs(c.x - kCentre.x) > 12.5f && c.z >= 22.0f && c.z <= 24.5f && c.y < kCentre.y + 3.0f;
    });
    grid.PaintFront(2, [](float x, float z) -> std::uint8_t {
        const glm::vec2 p(x, z);
        const bool smile = z < 12.5f && Shapes::InRing(p, {kCentre.x + 1.0f, 17.5f}, 8.5f, 10.3f);
        const bool dimple = Shapes::InEllipse(p, {kCentre.x + 10.3f, 11.5f}, {0.9f, 1.6f});
        return smile || dimple ? Colour::DarkBrown : 0;
    });
    return {std::move(grid), kCuts};
}

BuiltModel EmojiModels::Kissing() {
    VoxelGrid grid = Face();
    grid.PaintFront(2, [](float x, float z) -> std::uint8_t {
        const glm::vec2 p(x, z);
        if (ClosedEye(p, {kCentre.x - 6.5f, 19.5f}) || ClosedEye(p, {kCentre.x + 6.5f, 19.5f}))
            return Colour::DarkBrown;
        if (Shapes::InEllipse(p, {kCentre.x - 10.5f, 14.0f}, {2.8f, 2.0f})) return Colour::LightPink;
        if (Shapes::InEllipse(p, {kCentre.x + 10.5f, 14.0f}, {2.8f, 2.0f})) return Colour::LightPink;
        return 0;
    });
    // Puckered lips stand out of the face: a cupid's bow over a fuller lower lip.
    grid.Relief(2, [](float x, float z) -> std::uint8_t {
        const glm::vec2 p(x, z);
        const bool upper = Shapes::InEllipse(p, {kCentre.x - 1.4f, 10.4f}, {2.1f, 1.5f}) ||
                           Shapes::InEllipse(p, {kCentre.x + 1.4f, 10.4f}, {2.1f, 1.5f});
        const bool lower = Shapes::InEllipse(p, {kCentre.x, 8.0f}, {3.2f, 1.8f});
        if (std::abs(z - 9.3f) < 0.6f && std::abs(x - kCentre.x) < 2.6f) return Colour::DarkRed;
        return upper || lower ? Colour::Red : 0;
    });
    // A little heart blown from the lips, floating off the cheek.
    grid.Fill(Colour::Red, Shapes::Heart({kCentre.x + 13.5f, 4.0f, 9.0f}, 4.2f, 3.0f));
    grid.Recolour(Colour::LightPink, Shapes::Block({kCentre.x + 10.5f, 0.0f, 10.0f}, {kCentre.x + 12.5f, 3.0f, 12.0f}));
    return {std::move(grid), kCuts};
}

BuiltModel EmojiModels::Laugh() {
    VoxelGrid grid = Face();
    const glm::vec2 mouth(kCentre.x, 14.0f);
    // The open mouth is sunk one voxel into the face so it reads as a hole from every side.
    grid.Carve([&](glm::vec3 c) {
        const glm::vec2 p(c.x, c.z);
        return p.y <= mouth.y && Shapes::InEllipse(p, mouth, {10.0f, 9.0f}) && Normal(c).y < -0.78f;
    });
    grid.PaintFront(2, [&](float x, float z) -> std::uint8_t {
        const glm::vec2 p(x, z);
        if (ClosedEye(p, {kCentre.x - 6.5f, 20.0f}) || ClosedEye(p, {kCentre.x + 6.5f, 20.0f}))
            return Colour::DarkBrown;
        if (z > mouth.y + 0.5f || !Shapes::InEllipse(p, mouth, {10.8f, 9.8f})) return 0;
        if (!Shapes::InEllipse(p, mouth, {10.0f, 9.0f})) return Colour::DarkBrown;               // lip line
        if (z > mouth.y - 2.5f) return Colour::White;                                            // teeth
        if (Shapes::InEllipse(p, {mouth.x, mouth.y - 8.0f}, {5.5f, 3.5f})) return Colour::Coral; // tongue
        return Colour::DarkBrown;
    });
    // Tears of joy burst out of the eyes and over the sides of the face.
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 eye(kCentre.x + side * 9.5f, 4.5f, 19.0f);
        const glm::vec3 drop(kCentre.x + side * 17.5f, 5.0f, 13.5f);
        grid.Fill(Colour::SkyBlue,
                  Shapes::Any({Shapes::Rod(eye, drop, 1.4f, 2.6f), Shapes::Ellipsoid(drop, {3.0f, 2.6f, 3.4f})}));
        grid.Recolour(Colour::Blue, [=](glm::vec3 c) {
            return glm::length(c - drop) < 3.6f && (c.y > drop.y + 0.8f || c.z < drop.z - 2.0f);
        });
        grid.Recolour(Colour::White, Shapes::Sphere(drop + glm::vec3(-side * 1.0f, -2.0f, 1.2f), 0.9f));
    }
    return {std::move(grid), kCuts};
}

} // namespace modelgen
