// Part, marble, colour and visibility checks on a .vox file as the game will read it.
#include "ContentCheck.h"

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <deque>
#include <set>

namespace modelgen {

namespace {

// Measures a model file against the content limits and gathers every breach as text in a
// ModelReport. Check reads the file, places its voxels as marbles, and passes them to CheckParts
// for colours and order, then to CountBuried for visibility. CountBuried builds an Occupancy,
// which floods the empty space from outside and then answers for each marble whether that space
// touches it. Touching means sharing a face, as listed here; diagonal contact does not count.
constexpr glm::ivec3 kNeighbours[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// Occupancy of the whole model in a box with one empty cell of margin all round, so the
// empty space a viewer looks through can be flooded from a corner.
class Occupancy {
public:
    explicit Occupancy(const std::vector<std::vector<PlacedMarble>>& parts) {
        glm::ivec3 hi(INT_MIN);
        lo = glm::ivec3(INT_MAX);
        for (const auto& part : parts) {
            for (const PlacedMarble& m : part) {
                lo = glm::min(lo, m.position);
                hi = glm::max(hi, m.position);
            }
        }
        // Marbles from x = 3 to 5 give lo = 2 and size = 5, so they sit at cells 1 to 3 with cells
        // 0 and 4 left empty as margin.
        lo -= 1;
        size = hi - lo + 2;
        filled.assign(static_cast<std::size_t>(size.x * size.y * size.z), 0);
        outside.assign(filled.size(), 0);
        for (const auto& part : parts) {
            for (const PlacedMarble& m : part)
                filled[Index(m.position - lo)] = 1;
        }
        FloodOutside();
    }

    // Takes the position of a marble this object was built from. The margin keeps all six
    // neighbours of such a marble in the box, so no bounds test is needed.
    bool SeesOutside(glm::ivec3 position) const {
        const glm::ivec3 p = position - lo;
        return std::any_of(std::begin(kNeighbours), std::end(kNeighbours),
                           [&](glm::ivec3 d) { return outside[Index(p + d)] != 0; });
    }

private:
    bool Inside(glm::ivec3 p) const {
        return p.x >= 0 && p.y >= 0 && p.z >= 0 && p.x < size.x && p.y < size.y && p.z < size.z;
    }
    // x runs fastest, then y, then z.
    std::size_t Index(glm::ivec3 p) const { return static_cast<std::size_t>((p.z * size.y + p.y) * size.x + p.x); }

    // Cell 0 lies in the margin, so it is empty and connects round the whole model. Cells are
    // marked when queued, not when taken out, so none is queued twice. A sealed hollow is never
    // reached, and marbles that face only such a hollow count as buried.
    void FloodOutside() {
        std::deque<glm::ivec3> open{glm::ivec3(0)};
        outside[0] = 1;
        while (!open.empty()) {
            const glm::ivec3 p = open.front();
            open.pop_front();
            for (glm::ivec3 d : kNeighbours) {
                const glm::ivec3 q = p + d;
                if (!Inside(q) || filled[Index(q)] != 0 || outside[Index(q)] != 0) continue;
                outside[Index(q)] = 1;
                open.push_back(q);
            }
        }
    }

    glm::ivec3 lo{0};
    glm::ivec3 size{0};
    std::vector<std::uint8_t> filled;
    std::vector<std::uint8_t> outside;
};

} // namespace

// Adds one part per model, in scene order. The halving is integer division: on an axis of size 5
// the voxels run from translation - 2 to + 2, on one of size 4 from - 2 to + 1.
std::vector<std::vector<PlacedMarble>> ContentCheck::PlaceParts(const engine::VoxScene& scene) {
    std::vector<std::vector<PlacedMarble>> parts;
    for (const engine::VoxModel& model : scene.models) {
        auto& part = parts.emplace_back();
        for (const engine::VoxVoxel& v : model.voxels) {
            part.push_back({model.translation + glm::ivec3(v.x, v.y, v.z) - model.size / 2, v.colorIndex});
        }
    }
    return parts;
}

// All parts share one Occupancy, so a marble covered by a neighbouring part is buried too.
int ContentCheck::CountBuried(const std::vector<std::vector<PlacedMarble>>& parts) {
    const Occupancy occupancy(parts);
    int buried = 0;
    for (const auto& part : parts) {
        for (const PlacedMarble& m : part)
            buried += occupancy.SeesOutside(m.position) ? 0 : 1;
    }
    return buried;
}

void ContentCheck::CheckParts(const std::vector<std::vector<PlacedMarble>>& parts, int paletteColours,
                              ModelReport& report) {
    int previousLowest = INT_MIN;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string where = "part " + std::to_string(i + 1) + ": ";
        std::set<int> colours;
        int lowest = INT_MAX;
        for (const PlacedMarble& m : parts[i]) {
            colours.insert(m.colour);
            lowest = std::min(lowest, m.position.z);
            // Colour numbers start at 1, so 0 is reported as well. Each offending marble adds its
            // own line.
            if (m.colour < 1 || m.colour > paletteColours) {
                report.problems.push_back(where + "colour " + std::to_string(m.colour) + " is not in the palette");
            }
        }
        report.coloursPerPart.push_back(static_cast<int>(colours.size()));
        report.marbles += static_cast<int>(parts[i].size());
        if (colours.size() < kMinColours || colours.size() > kMaxColours) {
            report.problems.push_back(where + std::to_string(colours.size()) + " colours");
        }
        // Equal starts pass. With lowest heights 0, 7 and 5 the third part is reported, and the
        // next one is then compared with 5.
        if (lowest < previousLowest) report.problems.push_back(where + "starts below the part before it");
        previousLowest = lowest;
    }
}

ModelReport ContentCheck::Check(const std::filesystem::path& file, int paletteColours, bool allowBig) {
    ModelReport report;
    report.name = file.stem().string();
    const engine::VoxReadResult read = engine::VoxFile::ReadFile(file);
    // An unreadable file still yields a report, with zero counts and the reader's error as its
    // problem.
    if (!read.scene) {
        report.problems.push_back(read.error);
        return report;
    }
    for (const engine::VoxModel& model : read.scene->models) {
        if (glm::any(glm::greaterThan(model.size, glm::ivec3(engine::VoxFile::kMaxAxis)))) {
            report.problems.push_back(model.name + ": larger than 256 on an axis");
        }
    }
    const auto parts = PlaceParts(*read.scene);
    report.parts = static_cast<int>(parts.size());
    if (report.parts < kMinParts || report.parts > kMaxParts) {
        report.problems.push_back(std::to_string(report.parts) + " parts");
        // A wrong number of parts does not stop the other checks, but with no parts there are no
        // marbles to span the flood box.
        if (parts.empty()) return report;
    }
    CheckParts(parts, paletteColours, report);
    const bool big = report.marbles > kMaxMarbles;
    // The two ranges do not meet: with allowBig 12000 marbles pass, while 8000 are a problem
    // either way. Models within the normal limit pass whatever allowBig says.
    const bool bigOk = allowBig && report.marbles >= kBigMinMarbles && report.marbles <= kBigMaxMarbles;
    if (report.marbles < kMinMarbles || (big && !bigOk)) {
        report.problems.push_back(std::to_string(report.marbles) + " marbles");
    }
    if (const int buried = CountBuried(parts); buried > 0) {
        report.problems.push_back(std::to_string(buried) + " marbles nobody can see");
    }
    return report;
}

void ContentCheck::PrintTable(const std::vector<ModelReport>& reports) {
    std::printf("%-16s %5s %8s  %s\n", "model", "parts", "marbles", "colours per part");
    for (const ModelReport& r : reports) {
        std::string colours;
        for (int c : r.coloursPerPart) {
            if (!colours.empty()) colours += ' ';
            colours += std::to_string(c);
        }
        // The column widths must match those of the heading above.
        std::printf("%-16s %5d %8d  %s\n", r.name.c_str(), r.parts, r.marbles, colours.c_str());
        for (const std::string& problem : r.problems)
            std::printf("    problem: %s\n", problem.c_str());
    }
}

} // namespace modelgen
