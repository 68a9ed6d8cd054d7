// Arcs, a heart surface and a house with its garden.
#include "SceneryModels.h"

#include "Palette.h"
#include "Shapes.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace modelgen {

namespace {

// A fixed scatter: the same cells every run, without a random generator.
std::uint32_t Hash(int x, int y) {
    // Unsigned arithmetic wraps round harmlessly here. The shifts fold high bits into the low
    // ones, which matter because the caller takes remainders by small powers of two.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

} // namespace

// Builds a cloud in white, shades it, then paints the face. The shading only turns white cells
// blue, and its 11-cell reach in x covers this cloud, whose puffs extend 10.2 from the centre,
// without touching the other one in Rainbow, 30 cells away.
void SceneryModels::Cloud(VoxelGrid& grid, glm::vec3 centre) {
    // The first three numbers are the offset from centre, the fourth the radius; depth is squeezed
    // to 0.85 of it.
    const glm::vec4 puffs[] = {{-6.0f, 0, 4.0f, 4.2f},
                               {0, 0, 6.0f, 5.4f},
                               {6.0f, 0, 4.0f, 4.2f},
                               {-2.8f, 0, 2.6f, 4.0f},
                               {3.0f, 0, 2.6f, 4.0f}};
    for (const glm::vec4& puff : puffs) {
        grid.Fill(Colour::White, Shapes::Ellipsoid(centre + glm::vec3(puff), {puff.w, puff.w * 0.85f, puff.w}));
    }
    grid.Replace(Colour::White, Colour::SkyBlue, [=](glm::vec3 c) {
        return std::abs(c.x - centre.x) < 11.0f && (c.z < centre.z + 1.0f || c.y > centre.y + 2.5f);
    });
    // A happy little face, because clouds under a rainbow are happy.
    grid.PaintFront(1, [=](float x, float z) -> std::uint8_t {
        const glm::vec2 p(x, z);
        const glm::vec2 face(centre.x, centre.z + 5.0f);
        for (float side : {-1.0f, 1.0f}) {
            if (Shapes::InEllipse(p, face + glm::vec2(side * 2.5f, 1.2f), {0.6f, 1.0f})) return Colour::Black;
            if (Shapes::InEllipse(p, face + glm::vec2(side * 4.3f, -0.6f), {1.0f, 0.6f})) return Colour::LightPink;
        }
        // Keeping only the part of the ring below the face's middle turns it into a smile.
        if (z < face.y - 0.3f && Shapes::InRing(p, face, 0.9f, 1.9f)) return Colour::Black;
        return 0;
    });
}

BuiltModel SceneryModels::Rainbow() {
    VoxelGrid grid({54, 14, 26});
    const glm::vec2 centre(27.0f, 4.0f);
    const std::uint8_t bands[] = {Colour::Red,   Colour::Orange, Colour::Yellow,
                                  Colour::Green, Colour::Blue,   Colour::Purple};
    // centre holds x and z, so centre.y is a height here. The arch is the upper half of a ring 12
    // cells wide and 6 deep.
    grid.Fill(Colour::Red, [&](glm::vec3 c) {
        const float r = glm::length(glm::vec2(c.x, c.z) - centre);
        return c.z >= centre.y && c.y >= 4.0f && c.y < 10.0f && r >= 9.0f && r < 21.0f;
    });
    // Six bands of two cells each, counted from the outside: r = 20 gives band 0, red, and r = 9.5
    // gives band 5, purple. The clamp is needed at r = 9 exactly, where the division yields 6. The
    // old colour is ignored, so the clouds must be added afterwards or they would be striped as
    // well.
    grid.Map([&](glm::ivec3 p, std::uint8_t) {
        const float r = glm::length(glm::vec2(p.x + 0.5f, p.z + 0.5f) - centre);
        return bands[std::clamp(static_cast<int>((21.0f - r) / 2.0f), 0, 5)];
    });
    Cloud(grid, {centre.x - 15.0f, 7.0f, 0.0f});
    Cloud(grid, {centre.x + 15.0f, 7.0f, 0.0f});
    return {std::move(grid), {4, 9, 14, 19}};
}

BuiltModel SceneryModels::Heart() {
    VoxelGrid grid({36, 16, 33});
    const glm::vec3 centre(18.0f, 8.0f, 15.0f);
    grid.Fill(Colour::Red, Shapes::Heart(centre, 14.0f, 9.5f));
    // Deepen the dip between the lobes, which the smooth surface leaves shallow.
    grid.Carve([&](glm::vec3 c) { return c.z > centre.z + 10.5f + 1.5f * std::abs(c.x - centre.x); });
    // Shades the back half, and lets the shadow come further forward near the tip: below z = 8 it
    // starts at y = 5.5 instead of 9.5.
    grid.Map([&](glm::ivec3 p, std::uint8_t colour) {
        const glm::vec3 c = glm::vec3(p) + 0.5f;
        if (c.y > centre.y + 1.5f || (c.z < 8.0f && c.y > centre.y - 2.5f)) return Colour::DarkRed;
        return colour;
    });
    // A white glint in a soft pink glow on the upper left lobe.
    grid.PaintFront(2, [&](float x, float z) -> std::uint8_t {
        const glm::vec2 p(x, z);
        const glm::vec2 glint(centre.x - 7.5f, 24.0f);
        // The small ellipse lies within the larger one, so it has to be tested first or the pink
        // would swallow it.
        if (Shapes::InEllipse(p, glint, {1.4f, 2.2f})) return Colour::White;
        if (Shapes::InEllipse(p, glint + glm::vec2(0.8f, -1.0f), {3.2f, 4.2f})) return Colour::LightPink;
        return 0;
    });
    return {std::move(grid), {6, 11, 16, 21, 26}};
}

// lo and hi hold x and z, not x and y. wallY is the y of the wall's front and matters only for the
// flower box, which reaches two cells out from it and two below lo.y.
void SceneryModels::Window(VoxelGrid& grid, glm::ivec2 lo, glm::ivec2 hi, int wallY, bool flowerBox) {
    grid.PaintFront(1, [=](float x, float z) -> std::uint8_t {
        if (x < lo.x || x > hi.x || z < lo.y || z > hi.y) return 0;
        const bool frame = x < lo.x + 1 || x > hi.x - 1 || z < lo.y + 1 || z > hi.y - 1;
        // The crossbars sit at the middle: a window from x 17 to 26 and z 6 to 13 has them at x =
        // 21.5 and z = 9.5.
        const bool bars = std::abs(x - (lo.x + hi.x) * 0.5f) < 0.5f || std::abs(z - (lo.y + hi.y) * 0.5f) < 0.5f;
        return frame || bars ? Colour::White : Colour::SkyBlue;
    });
    if (!flowerBox) return;
    // A window box of flowers under the sill.
    grid.Fill(Colour::Brown, Shapes::Block({lo.x, wallY - 2, lo.y - 2}, {hi.x + 1, wallY, lo.y - 1}));
    // Two rows of blooms stand on the box, with the colours swapped between them for a chequered
    // look.
    for (int x = lo.x; x <= hi.x; ++x) {
        grid.Set({x, wallY - 2, lo.y - 1}, x % 2 == 0 ? Colour::HotPink : Colour::Yellow);
        grid.Set({x, wallY - 1, lo.y - 1}, x % 2 == 0 ? Colour::Yellow : Colour::HotPink);
    }
}

// base is the foot of the trunk. The crown is centred 13 above it and reaches down over the
// trunk's top, so the two join.
void SceneryModels::Tree(VoxelGrid& grid, glm::vec3 base) {
    grid.Fill(Colour::Brown, Shapes::Capsule(base, base + glm::vec3(0, 0, 9), 1.3f));
    const glm::vec3 crown = base + glm::vec3(0, 0, 13);
    grid.Fill(Colour::Green,
              Shapes::Any({Shapes::Sphere(crown, 4.6f), Shapes::Sphere(crown + glm::vec3(-2.5f, 0, -2), 3.4f),
                           Shapes::Sphere(crown + glm::vec3(2.5f, 0, -2), 3.4f)}));
    // The distance limit keeps the shading to the crown. The lawn in MyHouse is the same green and
    // lies more than 13 cells below the crown's centre, so without the limit it would all turn
    // dark.
    grid.Replace(Colour::Green, Colour::DarkGreen, [=](glm::vec3 c) {
        return glm::length(c - crown) < 8.0f && (c.z < crown.z - 2.5f || c.y > crown.y + 2.5f);
    });
    grid.Replace(Colour::Green, Colour::Lime,
                 [=](glm::vec3 c) { return glm::length(c - crown - glm::vec3(-1.5f, -3.0f, 2.0f)) < 2.2f; });
}

// Works from the ground up, filling a shape in one colour and then recolouring cells of that
// colour by position. Replace is not tied to the shape just filled, so a new shape that shares a
// colour belongs after the recolouring meant for the earlier one.
BuiltModel SceneryModels::MyHouse() {
    VoxelGrid grid({68, 56, 46});
    const float mid = 34.0f;
    // The garden: lawn with a darker border, a stone path to the door and flowers dotted about.
    grid.Fill(Colour::Green, Shapes::Block({0, 0, 0}, {68, 56, 1}));
    grid.Replace(Colour::Green, Colour::DarkGreen,
                 [](glm::vec3 c) { return c.x < 1 || c.x > 67 || c.y < 1 || c.y > 55; });
    grid.Replace(Colour::Green, Colour::Grey, [=](glm::vec3 c) { return std::abs(c.x - mid) < 3.0f && c.y < 12.0f; });
    const std::uint8_t flowers[] = {Colour::Red, Colour::Yellow, Colour::White, Colour::HotPink};
    for (int y = 3; y < 11; ++y) {
        for (int x = 2; x < 66; ++x) {
            // Keeps flowers off the path and its edges, x 29 to 38, and away from the trees
            // planted at x = 7 and x = 61.
            const bool clear = std::abs(x + 0.5f - mid) < 5.0f || (x > 2 && x < 12) || (x > 56 && x < 66);
            const std::uint32_t h = Hash(x, y);
            // About one cell in eight gets a flower. The colour comes from higher bits than the
            // test uses; the low ones are zero for every chosen cell.
            if (!clear && h % 8 == 0) grid.Set({x, y, 1}, flowers[(h >> 8) % 4]);
        }
    }
    // A white picket fence round the garden, open at the path.
    grid.Fill(Colour::White, [=](glm::vec3 c) {
        // The gap is as wide as the path, so the two must change together.
        const bool front = c.y >= 1.0f && c.y < 2.0f && std::abs(c.x - mid) >= 3.0f;
        const bool back = c.y >= 54.0f && c.y < 55.0f;
        const bool sides = (c.x >= 1.0f && c.x < 2.0f) || (c.x >= 66.0f && c.x < 67.0f);
        const bool onLine = c.x >= 1.0f && c.x < 67.0f && c.y >= 1.0f && c.y < 55.0f && (front || back || sides);
        if (!onLine || c.z < 1.0f || c.z >= 5.0f) return false;
        // Pickets are counted along the run of the fence, which is y on the sides and x at front
        // and back. Every third cell is a full post; between posts only the rail at height 3 is
        // filled.
        const int along = static_cast<int>(sides ? c.y : c.x);
        return along % 3 == 1 || (c.z >= 3.0f && c.z < 4.0f);
    });
    // Walls on a grey plinth, under a steep roof whose gable faces the street.
    const glm::vec3 lo(14, 14, 1);
    const glm::vec3 hi(54, 42, 23);
    grid.Fill(Colour::PaleYellow, Shapes::Block(lo, hi));
    grid.Replace(Colour::PaleYellow, Colour::Grey, [](glm::vec3 c) { return c.z < 3.0f; });
    // Both conditions must hold, which leaves just the four corner posts. They start above the
    // plinth, already grey by now, and stop at the wall top because the gable is filled later.
    grid.Replace(Colour::PaleYellow, Colour::White,
                 [&](glm::vec3 c) { return (c.x < lo.x + 1 || c.x > hi.x - 1) && (c.y < lo.y + 1 || c.y > hi.y - 1); });
    // The roof drops one cell per cell away from the ridge: 44 at x = 34, 24 at the wall's edge x
    // = 14.
    const auto roofTop = [=](float x) { return hi.z + 21.0f - std::abs(x - mid); };
    // The gable stops 2 below the roof line while the roof is 3 thick, so they overlap and leave
    // no slit.
    grid.Fill(Colour::PaleYellow, [&](glm::vec3 c) { // gable walls
        return c.x >= lo.x && c.x < hi.x && c.y >= lo.y && c.y < hi.y && c.z >= hi.z && c.z < roofTop(c.x) - 2.0f;
    });
    grid.Fill(Colour::Red, [&](glm::vec3 c) {
        return c.y >= lo.y - 2.0f && c.y < hi.y + 2.0f && c.z >= hi.z - 1.0f && c.z < roofTop(c.x) &&
               c.z >= roofTop(c.x) - 3.0f;
    });
    // Rows of darker tiles, and a dark ridge.
    grid.Replace(Colour::Red, Colour::DarkRed,
                 [&](glm::vec3 c) { return static_cast<int>(c.z) % 3 == 0 || std::abs(c.x - mid) < 1.0f; });
    // The chimney starts at 29, below the roof line across its whole width (34 at x = 44, 30 at x
    // = 48), so its foot is sunk into the roof.
    const glm::vec3 chimneyLo(44, 26, 29);
    const glm::vec3 chimneyHi(48, 30, 43);
    grid.Fill(Colour::Brown, Shapes::Block(chimneyLo, chimneyHi));
    grid.Replace(Colour::Brown, Colour::Tan,
                 [&](glm::vec3 c) { return c.z > chimneyLo.z && static_cast<int>(c.z) % 3 == 0; });
    grid.Fill(Colour::Black,
              Shapes::Block(chimneyLo - glm::vec3(1, 1, 0) + glm::vec3(0, 0, 14), chimneyHi + glm::vec3(1, 1, 1)));
    // The front: a door with a knob and a little porch roof, windows on both floors, a round attic light.
    grid.PaintFront(1, [&](float x, float z) -> std::uint8_t {
        const float dx = std::abs(x - mid);
        if (z > 3.0f && z < 15.0f && dx < 3.5f) {
            if (dx > 2.5f || z > 14.0f) return Colour::DarkBrown;
            return std::abs(x - (mid + 1.5f)) < 0.6f && std::abs(z - 9.5f) < 0.6f ? Colour::Yellow : Colour::Brown;
        }
        // The glass is tested before the wider disc, which leaves a white ring one cell wide
        // around it.
        if (Shapes::InEllipse({x, z}, {mid, 32.0f}, {2.5f, 2.5f})) return Colour::SkyBlue;
        if (Shapes::InEllipse({x, z}, {mid, 32.0f}, {3.5f, 3.5f})) return Colour::White;
        return 0;
    });
    // With a width of 9, these starts mirror each other about mid: 17 to 26 and 42 to 51.
    for (int x : {17, 42}) {
        Window(grid, {x, 6}, {x + 9, 13}, static_cast<int>(lo.y), true);
        Window(grid, {x, 16}, {x + 9, 22}, static_cast<int>(lo.y), false);
    }
    // Added after the roof tiles on purpose of order: at height 15, a multiple of 3, this slab
    // would otherwise be turned dark red with them.
    grid.Fill(Colour::Red, Shapes::Block({mid - 5.0f, lo.y - 3.0f, 15}, {mid + 5.0f, lo.y, 16})); // porch roof
    grid.Fill(Colour::Grey, Shapes::Block({mid - 4.0f, lo.y - 2.0f, 1}, {mid + 4.0f, lo.y, 2}));  // doorstep
    Tree(grid, {7.0f, 9.0f, 1.0f});
    Tree(grid, {61.0f, 9.0f, 1.0f});
    // Round bushes along the side walls.
    for (float y : {20.0f, 30.0f, 38.0f}) {
        // The bushes are centred 2 cells outside the walls with a radius of 2.6, so they press
        // against the house.
        for (float x : {lo.x - 2.0f, hi.x + 2.0f}) {
            grid.Fill(Colour::DarkGreen, Shapes::Ellipsoid({x, y, 2.5f}, {2.6f, 3.2f, 2.6f}));
        }
    }
    // The first cut, at height 1, separates the one-cell lawn from everything standing on it.
    return {std::move(grid), {1, 5, 10, 15, 20, 26, 32, 38}};
}

} // namespace modelgen
