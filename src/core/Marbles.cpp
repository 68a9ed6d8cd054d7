// One small sphere of a model: its looks and its preparation from a template object.
#include "core/Marbles.h"

#include "catalogue/DataAsset.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"

#include <charconv>

namespace mt {

namespace {
// Accepts only text that is a number to its last character: "07" gives 7, while "7x" and an empty
// text give nullopt.
std::optional<int> ParseDecimal(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}
} // namespace

// A null material or an absent renderer leaves the present look in place.
void Marbles::SetLook(const engine::MaterialRef& material) {
    if (auto* renderer = _renderer.Get(); renderer && material) renderer->SetSharedMaterial(material);
}

void Marbles::ChangeColorDefault(const DataAsset* asset) {
    if (!isFillColor && asset) SetLook(asset->MaterialBlackDefault);
}

void Marbles::ChangeColorChoose(const DataAsset* asset) {
    if (!isFillColor && asset) SetLook(asset->MaterialWhiteDefault);
}

// The bool has no effect. A given material wins; without one the palette entry of Number is used.
void Marbles::ChangeColor(bool, engine::MaterialRef material) {
    if (material) {
        SetLook(material);
        isFillColor = true;
        colored_ = true;
        return;
    }
    ChangeColor(DataAsset::Shared());
}

void Marbles::ChangeColor(const DataAsset* asset) {
    SetLook(asset ? asset->Material(Number) : nullptr);
    isFillColor = true;
    // Kept apart from isFillColor, which a claimed marble already has.
    // PartTheModel::ChangeColorMarble tests this one, so a landing is counted once and a claimed
    // marble can still be coloured.
    colored_ = true;
}

// "M12" gives 12 whatever current is. For "M5_x" the pair "5_" does not parse, so the result is 5
// when current is -1 and nullopt when it is, say, 4.
std::optional<int> Marbles::NumberFromName(std::string_view name, int current) {
    if (name.size() >= 3)
        if (auto two = ParseDecimal(name.substr(1, 2))) return two;
    if (current == -1 && name.size() >= 2) return ParseDecimal(name.substr(1, 1));
    return std::nullopt;
}

bool Marbles::SetUpCompoment() { return SetUpCompoment(DataAsset::Shared()); }

bool Marbles::SetUpCompoment(DataAsset* asset) {
    engine::GameObject& object = GetGameObject();
    auto* renderer = object.GetComponent<engine::MeshRenderer>();
    _renderer = renderer;
    if (renderer == nullptr || asset == nullptr) {
        engine::Log::Error("Marbles: '{}' cannot be prepared without {}", object.Name(),
                           renderer ? "the shared materials asset" : "a mesh renderer");
        return false;
    }
    // The name is copied now because the renderer is given another material further down, and the
    // number could not be read after that.
    const std::string name = renderer->SharedMaterial() ? renderer->SharedMaterial()->name : std::string{};
    isFillColor = false;
    // A number in the name replaces the present one. Without one, a Number already set is kept,
    // and only -1 fails, before the layer, tag or collider is touched.
    if (auto number = NumberFromName(name, Number)) {
        Number = *number;
    } else if (Number == -1) {
        engine::Log::Error("Marbles: material name '{}' of '{}' carries no colour number", name, object.Name());
        return false;
    }
    object.SetLayer(kLayer);
    object.SetTag(kTag);
    auto* collider = object.AddComponent<engine::Collider>();
    collider->convex = true;
    if (!asset->listMaterials.empty()) renderer->SetSharedMaterial(asset->listMaterials.front());
    auto* filter = object.GetComponent<engine::MeshFilter>();
    if (filter == nullptr) filter = object.AddComponent<engine::MeshFilter>();
    filter->sharedMesh = asset->MeshDefault;
    // The collider takes the same mesh as the filter, so what a ray hits matches what is drawn.
    collider->sharedMesh = asset->MeshDefault;
    return true;
}

void Marbles::Clear() {
    if (auto* collider = GetGameObject().GetComponent<engine::Collider>())
        engine::GameObject::DestroyImmediate(collider);
    // Must stay last: the component is destroyed at once, so no member may be used after it.
    engine::GameObject::DestroyImmediate(this);
}

} // namespace mt
