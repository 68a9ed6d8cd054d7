// libFuzzer entry point for the .vox reader: any input must be read or refused, never crash,
// and whatever is read must survive a write and a second read unchanged.
#include "engine/resources/VoxFile.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool SameModel(const engine::VoxModel& a, const engine::VoxModel& b) {
    if (a.size != b.size || a.translation != b.translation || a.name != b.name) return false;
    // Sizes must match before the loop, since it indexes both lists by a's count. Voxels are
    // compared by position, so a round trip that only reorders them counts as a change.
    if (a.voxels.size() != b.voxels.size()) return false;
    for (std::size_t i = 0; i < a.voxels.size(); ++i) {
        const engine::VoxVoxel& u = a.voxels[i];
        const engine::VoxVoxel& v = b.voxels[i];
        if (u.x != v.x || u.y != v.y || u.z != v.z || u.colorIndex != v.colorIndex) return false;
    }
    return true;
}

bool SameScene(const engine::VoxScene& a, const engine::VoxScene& b) {
    if (a.models.size() != b.models.size()) return false;
    for (std::size_t i = 0; i < a.models.size(); ++i)
        if (!SameModel(a.models[i], b.models[i])) return false;
    // Starts at 1: colour index 0 means an empty cell in the .vox format, so a difference in entry
    // 0 is not a change to the scene.
    for (std::size_t i = 1; i < a.palette.size(); ++i)
        if (a.palette[i] != b.palette[i]) return false;
    return true;
}

[[noreturn]] void Abort(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    // libFuzzer treats the abort as a crash and keeps the input that caused it.
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::VoxReadResult first = engine::VoxFile::Read({data, size});
    if (!first.scene) {
        // A refusal is a valid outcome, but only with an error text.
        if (first.error.empty()) Abort("refused without a reason", "");
        return 0;
    }
    // Only a scene the reader accepted is written, so a refusal here means that Write and Read
    // disagree.
    const engine::VoxReadResult second = engine::VoxFile::Read(engine::VoxFile::Write(*first.scene));
    if (!second.scene) Abort("a written scene does not read back", second.error);
    if (!SameScene(*first.scene, *second.scene)) Abort("the round trip changed the scene", "");
    return 0;
}
