// Vehicles with their long side to the viewer: that is the view everybody knows them by.
#include "VehicleModels.h"

#include "Palette.h"
#include "Shapes.h"

#include <cmath>

namespace modelgen {

// Composes each vehicle by painting over itself: blocks, rods and discs go in one after another,
// and a later fill replaces whatever it overlaps. Front decals colour only the surface that exists
// at that moment, so they come before the wheels, which then cover them. Each recipe ends by
// moving its grid out together with the z heights at which the export splits it into parts.
void VehicleModels::Wheels(VoxelGrid& grid, glm::vec2 centreXZ, float radius, glm::vec2 nearSide, glm::vec2 farSide,
                           std::uint8_t hub) {
    for (glm::vec2 span : {nearSide, farSide}) {
        // Drawn from largest to smallest, since each disc overwrites the middle of the one before.
        // Radius 4.2 gives a hub of 2.31, while the centre spot stays at 0.8 for any wheel.
        grid.Fill(Colour::Black, Shapes::DiscY(centreXZ, radius, span.x, span.y));
        grid.Fill(hub, Shapes::DiscY(centreXZ, radius * 0.55f, span.x, span.y));
        grid.Fill(Colour::Grey, Shapes::DiscY(centreXZ, 0.8f, span.x, span.y));
    }
}

BuiltModel VehicleModels::Train() {
    VoxelGrid grid({47, 14, 28});
    grid.Fill(Colour::Black, Shapes::Block({3, 3, 4}, {42, 11, 7})); // frame
    grid.Fill(Colour::Red, [](glm::vec3 c) {                         // boiler
        return c.x >= 16.0f && c.x < 39.0f && glm::length(glm::vec2(c.y - 7.0f, c.z - 12.0f)) <= 5.0f;
    });
    // Each test catches a single column of cells, x 23 and x 31, as the next centres are 1.0 away.
    // The z limit keeps the bands off the frame, whose top centres are at 6.5.
    grid.Recolour(Colour::Yellow, [](glm::vec3 c) {
        return c.z > 7.0f && (std::abs(c.x - 23.5f) < 0.6f || std::abs(c.x - 31.5f) < 0.6f);
    });
    // Overlaps the boiler's last two columns and stands slightly proud of it: a cell offset by 4.5
    // and 2.5 is about 5.15 from the axis, outside 5.0 but inside 5.3.
    grid.Fill(Colour::Black, [](glm::vec3 c) { // smokebox
        return c.x >= 37.0f && c.x < 40.0f && glm::length(glm::vec2(c.y - 7.0f, c.z - 12.0f)) <= 5.3f;
    });
    grid.Fill(Colour::Black, Shapes::Rod({35, 7, 16}, {35, 7, 24}, 1.6f, 2.4f)); // chimney
    grid.Fill(Colour::Grey, Shapes::Rod({35, 7, 23.5f}, {35, 7, 25}, 2.6f, 2.6f));
    grid.Fill(Colour::Yellow, Shapes::Sphere({27, 7, 16.5f}, 2.5f));        // brass dome
    grid.Fill(Colour::PaleYellow, Shapes::Block({40, 5, 15}, {42, 9, 18})); // headlamp
    grid.Fill(Colour::Red, Shapes::Block({4, 2, 7}, {17, 12, 23}));         // cab
    grid.Fill(Colour::Black, Shapes::Block({3, 1, 23}, {18, 13, 25}));      // cab roof
    grid.Fill(Colour::Red, Shapes::Block({40, 2, 5}, {43, 12, 8}));         // buffer beam
    grid.Fill(Colour::Grey, [](glm::vec3 c) {                               // cowcatcher
        // A wedge that gets shorter with height: at z 0.5 the limit is 5.4, which gives five
        // cells, and at z 4.5 it is 0.6, which gives one.
        return c.x >= 40.0f && c.y >= 3.0f && c.y < 11.0f && c.z < 5.0f && c.x - 40.0f < (5.0f - c.z) * 1.2f;
    });
    // Must run before the wheels: the tyre at x 10 reaches the trim's row at z 8.5 and lies
    // further forward, so it would take the yellow. The inner window test is one cell smaller on
    // each side, which leaves the white frame.
    grid.PaintFront(1, [](float x, float z) -> std::uint8_t {
        if (x > 6.0f && x < 15.0f && z > 14.0f && z < 21.0f) {
            return x > 7.0f && x < 14.0f && z > 15.0f && z < 20.0f ? Colour::SkyBlue : Colour::White;
        }
        if (x > 4.0f && x < 17.0f && z > 8.0f && z < 9.0f) return Colour::Yellow; // cab trim
        return 0;
    });
    Wheels(grid, {10, 4.5f}, 4.2f, {1, 3}, {11, 13}, Colour::Red);
    Wheels(grid, {20, 4.5f}, 4.2f, {1, 3}, {11, 13}, Colour::Red);
    Wheels(grid, {30, 4.5f}, 4.2f, {1, 3}, {11, 13}, Colour::Red);
    Wheels(grid, {38.5f, 2.8f}, 2.6f, {1, 3}, {11, 13}, Colour::Red);
    // Lies at y 0, one cell in front of the wheels, and at their centre height of 4.5, passing
    // over the hubs at x 10, 20 and 30.
    grid.Fill(Colour::Grey, Shapes::Block({10, 0, 4}, {31, 1, 5})); // coupling rod
    return {std::move(grid), {5, 10, 15, 20}};
}

BuiltModel VehicleModels::Truck() {
    VoxelGrid grid({49, 16, 26});
    grid.Fill(Colour::Black, Shapes::Block({3, 3, 3}, {46, 13, 6}));  // chassis
    grid.Fill(Colour::White, Shapes::Block({2, 2, 6}, {31, 14, 24})); // cargo box
    grid.Map([](glm::ivec3 p, std::uint8_t colour) {
        if (colour != Colour::White) return colour;
        // Counts on how many axes the cell touches an outer face; two or more means an edge of the
        // box. Cell (2, 2, 11) scores 2 and turns grey, while (2, 7, 11) scores 1 and goes on to
        // the teal stripe. Testing edges first keeps them grey through the stripes.
        const bool corner = (p.x == 2 || p.x == 30) + (p.y == 2 || p.y == 13) + (p.z == 6 || p.z == 23) >= 2;
        if (corner) return Colour::Grey;
        if (p.z >= 10 && p.z < 12) return Colour::Teal;
        if (p.z >= 12 && p.z < 13) return Colour::Lime;
        return colour;
    });
    grid.Fill(Colour::Orange, Shapes::Block({32, 3, 6}, {42, 13, 20})); // cab
    grid.Fill(Colour::Orange, Shapes::Block({42, 3, 6}, {47, 13, 13})); // bonnet
    grid.Fill(Colour::Grey, Shapes::Block({46, 3, 5}, {48, 13, 7}));    // bumper
    grid.Fill(Colour::Black, Shapes::Block({47, 4, 8}, {48, 12, 12}));  // grille
    grid.Fill(Colour::PaleYellow, Shapes::Block({46, 3, 10}, {48, 5, 12}));
    grid.Fill(Colour::PaleYellow, Shapes::Block({46, 11, 10}, {48, 13, 12}));
    grid.Fill(Colour::Grey, Shapes::Capsule({31.5f, 3.5f, 8}, {31.5f, 3.5f, 24}, 0.8f)); // exhaust stack
    grid.Fill(Colour::Red, Shapes::Block({1, 3, 7}, {2, 5, 9}));                         // rear lamp
    grid.PaintFront(1, [](float x, float z) -> std::uint8_t {
        if (x > 35.0f && x < 41.0f && z > 13.0f && z < 19.0f) return Colour::SkyBlue;      // side window
        if (x > 33.0f && x < 35.0f && z > 10.0f && z < 11.0f) return Colour::Grey;         // door handle
        if (std::abs(x - 42.5f) < 0.5f && z > 6.0f && z < 13.0f) return Colour::DarkBrown; // door line
        // A big heart logo on the cargo box.
        if (Shapes::InHeart2D({x, z}, {16.0f, 17.5f}, 4.4f)) return Colour::Red;
        return 0;
    });
    grid.Fill(Colour::SkyBlue, Shapes::Block({42, 4, 14}, {43, 12, 19})); // windscreen
    // The near span covers cells y 1 and 2 and the box starts at y 2, so the tyres stand one cell
    // proud. The far span does the same at y 14.
    Wheels(grid, {9, 3.8f}, 3.7f, {1, 3}, {13, 15}, Colour::Grey);
    Wheels(grid, {18, 3.8f}, 3.7f, {1, 3}, {13, 15}, Colour::Grey);
    Wheels(grid, {39, 3.8f}, 3.7f, {1, 3}, {13, 15}, Colour::Grey);
    return {std::move(grid), {5, 10, 15, 20}};
}

BuiltModel VehicleModels::Car() {
    VoxelGrid grid({38, 16, 21});
    const float cx = 19.0f;
    // A rounded body and a bubble of a cabin on top of it.
    grid.Fill(Colour::Blue, [=](glm::vec3 c) {
        if (c.y < 2.0f || c.y >= 14.0f || c.z < 2.0f) return false;
        // Exponent 3 gives a fuller, squarer outline than an ellipse. The abs calls are essential:
        // an odd power of a negative offset is negative and would let in far too many cells.
        return std::pow(std::abs(c.x - cx) / 18.0f, 3.0f) + std::pow(std::abs(c.z - 6.3f) / 4.6f, 3.0f) <= 1.0f;
    });
    grid.Fill(Colour::SkyBlue, [=](glm::vec3 c) {
        if (c.y < 3.0f || c.y >= 13.0f || c.z < 10.0f) return false;
        return std::pow((c.x - cx + 1.0f) / 10.0f, 2.0f) + std::pow((c.z - 10.0f) / 7.0f, 2.0f) <= 1.0f;
    });
    grid.Map([=](glm::ivec3 p, std::uint8_t colour) {
        if (colour != Colour::SkyBlue) return colour;
        // Turns glass back into bodywork, leaving windows at z 11 to 14 on both sides of the
        // pillar. Only sky blue cells are touched, so the body below keeps its colour.
        const bool roof = p.z >= 15;
        const bool pillar = p.x == 18 || p.x == 19;
        return roof || pillar || p.z == 10 ? Colour::Blue : colour;
    });
    // Wheel arches, so the tyres sit in dark wells.
    for (float x : {9.5f, 28.5f})
        grid.Carve(Shapes::DiscY({x, 3.8f}, 4.6f, 0.0f, 16.0f));
    grid.Recolour(Colour::Grey, Shapes::Block({0, 0, 2}, {38, 16, 4})); // bumpers and sills
    // Takes the middle back to blue, so grey remains only at x below 4 and from 34 up.
    grid.Recolour(Colour::Blue, Shapes::Block({4, 0, 2}, {34, 16, 4}));
    grid.Recolour(Colour::PaleYellow, Shapes::Block({33, 2, 6}, {38, 6, 8.5f})); // headlights
    grid.Recolour(Colour::PaleYellow, Shapes::Block({33, 10, 6}, {38, 14, 8.5f}));
    grid.Recolour(Colour::Red, Shapes::Block({0, 2, 6}, {4, 6, 8.5f})); // tail lights
    grid.Recolour(Colour::Red, Shapes::Block({0, 10, 6}, {4, 14, 8.5f}));
    // The first match wins, so the door gap stays navy where the stripe crosses it at x 18, z 6.
    // Columns emptied by the arches have no front cell and are skipped, which breaks the stripe
    // there.
    grid.PaintFront(1, [](float x, float z) -> std::uint8_t {
        if (std::abs(x - 18.5f) < 0.5f && z > 4.0f && z < 10.0f) return Colour::Navy; // door gap
        if (x > 20.0f && x < 22.0f && z > 8.0f && z < 9.0f) return Colour::Grey;      // door handle
        if (z > 6.0f && z < 7.0f && x > 6.0f && x < 32.0f) return Colour::White;      // go-faster stripe
        return 0;
    });
    Wheels(grid, {9.5f, 3.8f}, 3.8f, {1, 3}, {13, 15}, Colour::Grey);
    Wheels(grid, {28.5f, 3.8f}, 3.8f, {1, 3}, {13, 15}, Colour::Grey);
    return {std::move(grid), {4, 8, 11, 14}};
}

} // namespace modelgen
