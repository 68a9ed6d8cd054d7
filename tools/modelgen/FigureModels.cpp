// Characters built from rods, spheres and boxes, with faces painted on their front.
#include "FigureModels.h"

#include "Palette.h"
#include "Shapes.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace modelgen {

// Builds four standing figures from simple solids and returns each with five ascending cut
// heights, which divide it into six parts. x runs across, z runs up, and low y is the front. Loops
// over side = -1 and 1 mirror a figure by multiplying x offsets from its centre line. Order
// matters throughout: carving and recolouring test position or present colour, so they must follow
// the solids they alter and precede those they should leave alone.
BuiltModel FigureModels::SirenHead() {
    VoxelGrid grid({34, 10, 47});
    const float cx = 17.0f;
    const float cy = 5.0f;
    for (float side : {-1.0f, 1.0f}) {
        const float legX = cx + side * 2.8f;
        // The top end is 0.6 nearer the middle than the foot, so the legs lean in towards the
        // hips.
        grid.Fill(Colour::Brown, Shapes::Capsule({legX, cy, 1.5f}, {legX - side * 0.6f, cy, 19.0f}, 1.2f));
        grid.Fill(Colour::Brown, Shapes::Sphere({legX, cy - 0.3f, 10.5f}, 1.7f)); // knobbly knees
        grid.Fill(Colour::DarkBrown, Shapes::Ellipsoid({legX + side * 0.5f, cy - 1.2f, 1.0f}, {1.8f, 3.0f, 1.1f}));
        // Long arms hang down to the knees and end in long thin fingers.
        const glm::vec3 shoulder(cx + side * 5.0f, cy, 30.0f);
        // Both arm capsules end at this point, so the bend has no gap. The offsets 5.0, 7.8 and
        // 8.5 carry the arm outwards as it drops from z = 30 to 12.
        const glm::vec3 elbow(cx + side * 7.8f, cy, 20.5f);
        const glm::vec3 wrist(cx + side * 8.5f, cy - 0.8f, 12.0f);
        grid.Fill(Colour::Brown,
                  Shapes::Any({Shapes::Capsule(shoulder, elbow, 1.1f), Shapes::Capsule(elbow, wrist, 1.0f)}));
        grid.Fill(Colour::Tan, Shapes::Sphere(wrist, 1.2f));
        // Two fingers per hand, 0.8 either side of the wrist at the root and 1.8 at the tip, which
        // reaches down to z = 6.
        for (float f : {-1.0f, 1.0f}) {
            grid.Fill(Colour::Tan, Shapes::Capsule(wrist + glm::vec3(f * 0.8f, 0.0f, -0.5f),
                                                   wrist + glm::vec3(f * 1.8f, -0.4f, -6.0f), 0.7f));
        }
        // The siren horns flare out left and right, their bell mouths dark inside.
        const auto horn = [=](glm::vec3 c, float shrink) {
            // u is the distance outwards from the centre line, positive on the side being built,
            // so one formula serves both horns.
            const float u = side * (c.x - cx);
            if (u < 1.5f || u > 12.5f) return false;
            const float t = (u - 1.5f) / 11.0f;
            // The radius grows with the square of t: 1.5 at the throat, 2.4 halfway along at u =
            // 7, and 5.1 at the mouth. shrink takes a wall's thickness off it, giving the inside
            // of the same horn.
            return glm::length(glm::vec2(c.y - cy, c.z - 41.0f)) <= 1.5f + 3.6f * t * t - shrink;
        };
        grid.Fill(Colour::Grey, [=](glm::vec3 c) { return horn(c, 0.0f); });
        // Hollows only the last unit of length and leaves a rim one unit thick.
        grid.Carve([=](glm::vec3 c) { return side * (c.x - cx) > 11.5f && horn(c, 1.0f); });
        // Reaches two units deeper than the carving and uses a slightly smaller shrink, so the
        // floor of the hollow and the inner skin of the rim are included.
        grid.Recolour(Colour::Black, [=](glm::vec3 c) { return side * (c.x - cx) > 9.5f && horn(c, 0.9f); });
        grid.Recolour(Colour::White, [=](glm::vec3 c) {
            const float u = side * (c.x - cx);
            // Picks front cells that leave the horn when moved 0.8 forwards and 0.8 up, which is
            // the upper front surface, for a highlight.
            return u > 4.0f && u < 10.0f && c.y < cy && horn(c, 0.0f) && !horn(c + glm::vec3(0.0f, -0.8f, 0.8f), 0.0f);
        });
    }
    grid.Fill(Colour::Brown, Shapes::Ellipsoid({cx, cy, 19.5f}, {3.6f, 2.0f, 1.8f}));                // hips
    grid.Fill(Colour::Brown, Shapes::Capsule({cx, cy, 19.0f}, {cx, cy, 24.0f}, 1.3f));               // spine
    grid.Fill(Colour::Brown, Shapes::Ellipsoid({cx, cy, 26.0f}, {3.4f, 2.2f, 4.5f}));                // ribcage
    grid.Fill(Colour::Brown, Shapes::Capsule({cx - 5.0f, cy, 30.0f}, {cx + 5.0f, cy, 30.0f}, 1.3f)); // shoulders
    grid.Fill(Colour::Grey, Shapes::Capsule({cx, cy, 30.0f}, {cx, cy, 39.0f}, 1.1f)); // the pole for a neck
    // The horns start 1.5 from the centre and this block reaches 2.0, so they overlap it. Its
    // middle height, 41, is the axis of the horns.
    grid.Fill(Colour::Grey, Shapes::Block({cx - 2.0f, cy - 2.0f, 38.0f}, {cx + 2.0f, cy + 2.0f, 44.0f}));
    grid.Fill(Colour::Red, Shapes::Sphere({cx, cy, 44.8f}, 1.4f)); // warning light
    // Ribs show through the dried skin; the back is in shadow.
    grid.Map([&](glm::ivec3 p, std::uint8_t colour) {
        // Limiting the change to Brown keeps the horns, hands and feet as they are, so this must
        // run after the brown solids are in place.
        if (colour != Colour::Brown) return colour;
        // Bands fall at z = 23, 25, 27 and 29. The two middle columns, with centres 0.5 from cx,
        // stay brown as a breastbone. There is no outer limit in x, so brown arm cells at these
        // heights are banded too.
        if (p.z >= 23 && p.z <= 29 && p.z % 2 == 1 && p.y < cy && std::abs(p.x + 0.5f - cx) > 0.9f)
            return Colour::DarkBrown;
        if (p.y > cy + 0.5f) return Colour::DarkBrown;
        return colour;
    });
    // The last part is open above and takes z = 35 to the top of the grid.
    return {std::move(grid), {7, 14, 21, 28, 35}};
}

BuiltModel FigureModels::Boxyboo() {
    VoxelGrid grid({38, 24, 34});
    const float cx = 19.0f;
    // lo and hi are the corners of the box, 18 wide, 13 deep and 18 high. The flaps, edges and
    // tape below are all measured from them.
    const glm::vec3 lo(cx - 9.0f, 5.0f, 9.0f);
    const glm::vec3 hi(cx + 9.0f, 18.0f, 27.0f);
    for (float side : {-1.0f, 1.0f}) {
        const float legX = cx + side * 4.5f;
        const glm::vec3 shoe(legX + side * 0.5f, 9.5f, 2.2f);
        grid.Fill(Colour::DarkBrown, Shapes::Capsule({legX, 11.0f, 2.5f}, {legX, 11.0f, 9.5f}, 1.5f));
        grid.Fill(Colour::Red, Shapes::Ellipsoid(shoe, {2.6f, 3.8f, 1.8f}));
        // The sole is 0.3 wider than the shoe all round, so it shows as a rim in the lowest layer.
        grid.Fill(Colour::White, [=](glm::vec3 c) {
            return c.z < 1.0f && Shapes::InEllipse({c.x, c.y}, {shoe.x, shoe.y}, {2.9f, 4.1f});
        });
        // Lies exactly on the side wall of the box, so the arm starts inside the card.
        const glm::vec3 shoulder(cx + side * 9.0f, 11.0f, 21.0f);
        const glm::vec3 elbow(cx + side * 13.0f, 11.0f, 17.0f);
        const glm::vec3 hand(cx + side * 14.5f, 10.0f, 11.5f);
        grid.Fill(Colour::DarkBrown,
                  Shapes::Any({Shapes::Capsule(shoulder, elbow, 1.2f), Shapes::Capsule(elbow, hand, 1.2f)}));
        grid.Fill(Colour::White, Shapes::Sphere(hand, 2.0f));
        // Opened flaps lean out over the sides.
        grid.Fill(Colour::Tan, [=](glm::vec3 c) {
            // u counts outwards from the side wall and v upwards from the lid. Keeping them nearly
            // equal gives a thin sheet leaning at 45 degrees: at v = 3 it spans u from 2.25 to
            // 3.75.
            const float u = side * (c.x - cx) - 9.0f;
            const float v = c.z - hi.z;
            return c.y >= lo.y && c.y < hi.y && v >= 0.0f && v < 4.5f && std::abs(u - v) < 0.75f;
        });
        // The front and back flaps fold out towards and away from the viewer.
        grid.Fill(Colour::Tan, [=](glm::vec3 c) {
            // Here side chooses front or back instead of left or right, so the two passes of the
            // loop make all four flaps.
            const float w = side < 0.0f ? lo.y - c.y : c.y - hi.y;
            const float v = c.z - hi.z;
            return c.x >= lo.x + 1.0f && c.x < hi.x - 1.0f && v >= 0.0f && v < 4.5f && std::abs(w - v) < 0.75f;
        });
    }
    grid.Fill(Colour::Tan, Shapes::Block(lo, hi));
    // Box edges and the flap tips are darker card; a strip of tape runs down the lid.
    grid.Map([&](glm::ivec3 p, std::uint8_t colour) {
        if (colour != Colour::Tan) return colour;
        const glm::vec3 c = glm::vec3(p) + 0.5f;
        // Returns before the edge count, since cells above the lid would otherwise pass its
        // top-layer test.
        if (c.z > hi.z) return c.z > hi.z + 3.5f ? Colour::Brown : colour;
        // Each bracket yields 0 or 1, for the outer layer in x, y and z. A cell centred at (10.5,
        // 5.5, 15.5) is outermost in x and y, scores 2 and is an edge; the middle of a wall scores
        // 1.
        const int onFaces = (c.x < lo.x + 1.0f || c.x > hi.x - 1.0f) + (c.y < lo.y + 1.0f || c.y > hi.y - 1.0f) +
                            (c.z < lo.z + 1.0f || c.z > hi.z - 1.0f);
        if (onFaces >= 2) return Colour::Brown;
        // Tested after the edges, so the brown edge line crosses the tape where lid and front
        // meet.
        if (std::abs(c.x - cx) < 2.0f && (c.z > hi.z - 1.0f || (c.y < lo.y + 1.0f && c.z > hi.z - 4.0f)))
            return Colour::SkinTan;
        return colour;
    });
    grid.PaintFront(1, [&](float x, float z) -> std::uint8_t {
        const glm::vec2 p(x, z);
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec2 eye(cx + side * 4.2f, 21.0f);
            // The pupil lies within the white, so it must be tested first. It sits 0.6 towards the
            // middle and 0.4 down.
            if (Shapes::InEllipse(p, eye + glm::vec2(side * -0.6f, -0.4f), {1.2f, 1.5f})) return Colour::Black;
            if (Shapes::InEllipse(p, eye, {2.6f, 3.0f})) return Colour::White;
            // Brows slant down to the middle: a mischievous look.
            const float brow = 25.2f + side * (x - cx) * 0.25f - 1.0f;
            // brow rises outwards, from about 24.6 at 1.5 from the centre to about 26 at 7.
            if (side * (x - cx) > 1.5f && side * (x - cx) < 7.0f && std::abs(z - brow) < 0.6f) return Colour::DarkBrown;
        }
        const glm::vec2 mouth(cx, 16.5f);
        // Only the lower half of the ellipse is used, which gives the mouth a straight top.
        if (z > mouth.y || !Shapes::InEllipse(p, mouth, {6.5f, 4.5f})) return 0;
        const float tooth = std::abs(std::fmod(x - cx + 20.0f, 2.0f) - 1.0f); // zigzag of sharp teeth
        if (z > mouth.y - 2.0f + tooth * 1.4f) return Colour::White;
        return Colour::Black;
    });
    return {std::move(grid), {5, 10, 15, 20, 25}};
}

BuiltModel FigureModels::Wednesday() {
    VoxelGrid grid({30, 16, 44});
    const float cx = 15.0f;
    const float cy = 8.0f;
    for (float side : {-1.0f, 1.0f}) {
        const float legX = cx + side * 2.2f;
        grid.Fill(Colour::SkinLight, Shapes::Capsule({legX, cy, 2.0f}, {legX, cy, 11.0f}, 1.3f));
        grid.Fill(Colour::Black, Shapes::Ellipsoid({legX, cy - 0.8f, 1.0f}, {1.7f, 2.8f, 1.3f}));
        const glm::vec3 shoulder(cx + side * 4.6f, cy, 24.5f);
        const glm::vec3 wrist(cx + side * 7.6f, cy, 16.5f);
        grid.Fill(Colour::Black, Shapes::Capsule(shoulder, wrist, 1.4f));
        grid.Fill(Colour::White, Shapes::Capsule(wrist, wrist + glm::vec3(0, 0, 1.0f), 1.6f)); // cuffs
        grid.Fill(Colour::SkinLight, Shapes::Sphere(wrist - glm::vec3(0, 0, 1.6f), 1.3f));
    }
    // An A-line skirt under a slim bodice.
    grid.Fill(Colour::Black, [&](glm::vec3 c) {
        // t goes from 0 at the hem, z = 8, to 1 at the waist, z = 19, while the half-widths shrink
        // from 7.0 by 4.6 to 3.8 by 3.0. The bodice reaches down to z = 17.5, so the two overlap.
        const float t = (c.z - 8.0f) / 11.0f;
        if (t < 0.0f || t > 1.0f) return false;
        const glm::vec2 r(7.0f - 3.2f * t, 4.6f - 1.6f * t);
        const glm::vec2 d = (glm::vec2(c.x, c.y) - glm::vec2(cx, cy)) / r;
        return glm::dot(d, d) <= 1.0f;
    });
    grid.Fill(Colour::Black, Shapes::Ellipsoid({cx, cy, 22.0f}, {3.9f, 2.8f, 4.5f}));
    grid.Fill(Colour::SkinLight, Shapes::Capsule({cx, cy, 25.0f}, {cx, cy, 28.0f}, 1.3f));
    const glm::vec3 head(cx, cy, 33.5f);
    grid.Fill(Colour::SkinLight, Shapes::Ellipsoid(head, {6.0f, 5.2f, 6.2f}));
    // Black hair over the head, bangs cut straight across, the face left free.
    grid.Fill(Colour::Black, [&](glm::vec3 c) {
        // The hair is a larger ellipsoid than the head, moved 0.6 back and 0.8 up, so it is
        // thickest behind and on top.
        const glm::vec3 d = (c - head - glm::vec3(0.0f, 0.6f, 0.8f)) / glm::vec3(6.8f, 5.8f, 6.8f);
        // This window is left out of the hair; its upper limit at z = 36 is the straight edge of
        // the bangs.
        const bool face = c.y < cy - 0.5f && c.z < 36.0f && std::abs(c.x - head.x) < 5.0f;
        return glm::dot(d, d) <= 1.0f && !face;
    });
    // A blue sheen on the crown, as black hair is drawn.
    grid.Recolour(Colour::Navy, [&](glm::vec3 c) {
        // The ring follows the outline of the head, and the x limits keep the sheen to the
        // viewer's left.
        return c.y < cy && c.z > 37.0f && Shapes::InRing({c.x, c.z}, {head.x, head.z}, 5.6f, 6.6f) &&
               c.x < head.x - 0.5f && c.x > head.x - 5.0f;
    });
    // Two plaits hang in front of the shoulders; their strands show in alternate lobes.
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 6; ++i) {
            // Lobes go down from z = 29 to 20 in steps of 1.8. Each is 2.4 high, so neighbours
            // overlap and the plait holds together.
            const glm::vec3 lobe(cx + side * (5.4f + 0.1f * i), cy - 1.5f, 29.0f - 1.8f * i);
            grid.Fill(i % 2 == 0 ? Colour::Black : Colour::Navy, Shapes::Ellipsoid(lobe, {1.5f, 1.4f, 1.2f}));
        }
        // Starts at z = 19.5, inside the lowest lobe, which reaches down to 18.8.
        grid.Fill(Colour::Black,
                  Shapes::Rod({cx + side * 6.0f, cy - 1.5f, 19.5f}, {cx + side * 6.1f, cy - 1.5f, 17.0f}, 0.9f, 1.4f));
    }
    grid.PaintFront(2, [&](float x, float z) -> std::uint8_t {
        const glm::vec2 p(x, z);
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec2 eye(head.x + side * 2.3f, 33.0f);
            // Tested before the shadow, whose top at z = 32.2 runs slightly over the bottom of the
            // eye at 32.
            if (Shapes::InEllipse(p, eye, {1.0f, 1.0f})) return Colour::Black;
            if (Shapes::InEllipse(p, eye - glm::vec2(0.0f, 1.4f), {1.2f, 0.6f}))
                return Colour::Lavender; // gloomy shadows
        }
        if (std::abs(z - 29.5f) < 0.5f && std::abs(x - head.x) < 1.0f) return Colour::DarkRed;
        if (x > cx && x < cx + 1.0f && (std::abs(z - 19.5f) < 0.5f || std::abs(z - 21.5f) < 0.5f)) return Colour::White;
        // The white collar: two rounded points either side of the neck.
        for (float side : {-1.0f, 1.0f}) {
            const float u = side * (x - cx);
            // The lower edge rises by half a unit per unit outwards: at u = 0.5 the collar begins
            // at z = 23.5, at u = 2.5 at 24.5.
            if (u > 0.0f && u < 4.2f && z > 23.5f && z < 26.5f && z - 23.5f > (u - 0.5f) * 0.5f) return Colour::White;
        }
        return 0;
    });
    return {std::move(grid), {8, 15, 22, 29, 36}};
}

BuiltModel FigureModels::Popy() {
    VoxelGrid grid({34, 18, 45});
    const float cx = 17.0f;
    const float cy = 9.0f;
    // A full skirt with a white frill, and a fitted top.
    grid.Fill(Colour::Blue, Shapes::Ellipsoid({cx, cy, 13.0f}, {7.5f, 5.2f, 5.5f}));
    // Cuts the ellipsoid flat at the hem. The test looks at height alone, so it must come before
    // the legs, socks and shoes are added below z = 9.
    grid.Carve([](glm::vec3 c) { return c.z < 9.0f; });
    // With everything under 9 gone, this leaves a frill one layer high. It too must precede the
    // legs, or they would turn white.
    grid.Recolour(Colour::White, [](glm::vec3 c) { return c.z < 10.0f; });
    grid.Fill(Colour::Blue, Shapes::Ellipsoid({cx, cy, 20.5f}, {4.0f, 3.0f, 4.5f}));
    for (float side : {-1.0f, 1.0f}) {
        const float legX = cx + side * 2.4f;
        grid.Fill(Colour::SkinLight, Shapes::Capsule({legX, cy, 2.0f}, {legX, cy, 9.5f}, 1.3f));
        grid.Fill(Colour::White, Shapes::Capsule({legX, cy, 2.0f}, {legX, cy, 5.0f}, 1.5f)); // socks
        grid.Fill(Colour::Red, Shapes::Ellipsoid({legX, cy - 0.8f, 1.0f}, {1.8f, 2.9f, 1.3f}));
        const glm::vec3 shoulder(cx + side * 4.5f, cy, 24.0f);
        const glm::vec3 hand(cx + side * 7.5f, cy - 0.5f, 16.5f);
        grid.Fill(Colour::SkinLight, Shapes::Capsule(shoulder, hand, 1.2f));
        grid.Fill(Colour::SkinLight, Shapes::Sphere(hand, 1.4f));
        // The sleeve is centred 0.6 outside and below the shoulder, with nearly twice the arm's
        // radius, so it hides the joint.
        grid.Fill(Colour::Blue, Shapes::Sphere(shoulder + glm::vec3(side * 0.6f, 0.0f, -0.6f), 2.3f)); // puffed sleeves
    }
    grid.Fill(Colour::SkinLight, Shapes::Capsule({cx, cy, 24.0f}, {cx, cy, 27.0f}, 1.3f));
    grid.Fill(Colour::SkinLight, Shapes::Ellipsoid({cx, cy, 32.0f}, {6.5f, 5.5f, 6.5f}));
    // Big bright curls frame the face and tumble to the shoulders.
    const glm::vec3 curls[] = {{-5, 1, 38}, {0, 1, 39.5f}, {5, 1, 38},        {-7.5f, 1, 34},   {7.5f, 1, 34},
                               {-8, 2, 29}, {8, 2, 29},    {-7.5f, 2, 24.5f}, {7.5f, 2, 24.5f}, {-3, 3, 37},
                               {3, 3, 37},  {0, 4, 32},    {-5, 4, 29},       {5, 4, 29}};
    for (const glm::vec3& curl : curls) {
        // The curl offsets are relative to the body in x and y, but their z is an absolute height.
        // Every y offset is positive, which keeps the curls behind the front of the face.
        grid.Fill(Colour::Orange, Shapes::Sphere(glm::vec3(cx, cy, 0) + curl, 3.2f));
    }
    // Lighter streaks wind through the curls.
    grid.Map([&](glm::ivec3 p, std::uint8_t colour) {
        const glm::vec3 c = glm::vec3(p) + 0.5f;
        // One unit in four is a streak. At z = 30.5 and x = 22.5 the sum is 5.5 + 15.25 = 20.75,
        // which leaves 0.75 and counts; at x = 23.5 it leaves 1.75 and does not. The half weight
        // on z slants the bands, and the absolute value mirrors them.
        const bool streak = std::fmod(std::abs(c.x - cx) + c.z * 0.5f, 4.0f) < 1.0f;
        return colour == Colour::Orange && streak ? Colour::Coral : colour;
    });
    grid.Fill(Colour::HotPink, Shapes::Any({Shapes::Ellipsoid({cx + 3.3f, cy - 2.0f, 40.5f}, {1.9f, 1.5f, 2.0f}),
                                            Shapes::Ellipsoid({cx + 7.3f, cy - 2.0f, 40.5f}, {1.9f, 1.5f, 2.0f})}));
    // The knot sits midway between the loops and 0.6 further forward.
    grid.Fill(Colour::Red, Shapes::Sphere({cx + 5.3f, cy - 2.6f, 40.5f}, 1.2f));
    grid.PaintFront(2, [&](float x, float z) -> std::uint8_t {
        const glm::vec2 p(x, z);
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec2 eye(cx + side * 2.7f, 32.5f);
            // The eye is tested from the inside out, because each shape lies within a later,
            // larger one. This glint is not multiplied by side, so both eyes catch the light on
            // the same side.
            if (Shapes::InEllipse(p, eye + glm::vec2(-0.6f, 0.7f), {0.5f, 0.5f})) return Colour::White;
            if (Shapes::InEllipse(p, eye, {0.7f, 0.9f})) return Colour::Black;
            if (Shapes::InEllipse(p, eye, {1.5f, 1.9f})) return Colour::Blue;
            // eye.y is a height here, since p holds x and z. The outer ring turns black above z =
            // 34.3 as a lash line.
            if (Shapes::InEllipse(p, eye, {2.0f, 2.4f})) return z > eye.y + 1.8f ? Colour::Black : Colour::White;
            if (Shapes::InEllipse(p, {cx + side * 4.4f, 29.3f}, {1.2f, 0.8f})) return Colour::LightPink;
        }
        // The height limits keep only the lower arc of the ring, which makes a smile.
        if (z < 29.0f && z > 27.6f && Shapes::InRing(p, {cx, 29.4f}, 1.0f, 2.0f)) return Colour::Red;
        const bool collar = z > 23.0f && z < 25.0f && std::abs(x - cx) < 3.8f;
        return collar ? Colour::White : 0;
    });
    return {std::move(grid), {8, 15, 22, 29, 36}};
}

} // namespace modelgen
