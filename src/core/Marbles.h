// One small sphere of a model: its colour number, its id in its part, and its four looks.
#pragma once

#include "catalogue/DataAsset.h"
#include "engine/core/Handle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

#include <optional>
#include <string_view>

namespace mt {

// Scene conventions set by preparation and relied on by the press ray cast and the neighbour
// shake: layer 3, tag "Marbles", a convex sphere collider whose mesh is the shared marble mesh.
class Marbles : public engine::Cloneable<Marbles> {
public:
    static constexpr int kLayer = 3;
    static constexpr const char* kTag = "Marbles";

    engine::Handle<engine::MeshRenderer> _renderer;
    int Number = -1;          // colour number: an index into the palette
    int Id = 0;               // position in its part's marble list
    bool isFillColor = false; // coloured, or a flight is already on its way to it

    // The dark look, unless it is coloured or claimed.
    void ChangeColorDefault() { ChangeColorDefault(DataAsset::Shared()); }
    // The light look of the chosen number, unless it is coloured or claimed.
    void ChangeColorChoose() { ChangeColorChoose(DataAsset::Shared()); }
    // The final look (the palette entry of Number, or the given material); sets isFillColor.
    void ChangeColor(bool isUI, engine::MaterialRef material = nullptr);
    // The same with the materials asset already at hand, for loops over a whole part.
    void ChangeColorDefault(const DataAsset* asset);
    void ChangeColorChoose(const DataAsset* asset);
    void ChangeColor(const DataAsset* asset);
    // Claims the marble for a flight without changing its look.
    void UnOnClick() { isFillColor = true; }
    void SetUp(int index) { Id = index; }
    // Back to uncoloured and unclaimed, for a part being set up again from its record.
    void Uncolor() {
        isFillColor = false;
        colored_ = false;
    }
    // Whether its final look has been applied (a claimed marble is not coloured yet).
    bool IsColored() const { return colored_; }

    // Preparation of a template marble. False (logged) when the material name carries no number.
    bool SetUpCompoment();
    // The same with the shared materials asset looked up by the caller, once for a whole part.
    bool SetUpCompoment(DataAsset* asset);
    // Undoes preparation: the collider and this component go at once.
    void Clear();

    // The colour number a material name carries: characters 1 and 2 as a decimal number, else
    // the single character 1 when `current` is still -1; nullopt when neither parses.
    static std::optional<int> NumberFromName(std::string_view name, int current);

    void OnCloned(const engine::CloneMap& map) override { _renderer = map.Remap(_renderer); }

private:
    void SetLook(const engine::MaterialRef& material);
    bool colored_ = false;
};

// A generation-checked reference to a marble. The design names the marble's id field `Id`, which
// hides the engine object's Id(), so engine::Handle<Marbles> cannot be formed; this reference
// goes through the component base instead.
class MarblesHandle {
public:
    MarblesHandle() = default;
    MarblesHandle(const Marbles* marble) : handle_(static_cast<const engine::Component*>(marble)) {} // NOLINT
    Marbles* Get() const { return static_cast<Marbles*>(handle_.Get()); }
    Marbles* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    MarblesHandle Remapped(const engine::CloneMap& map) const {
        MarblesHandle out;
        out.handle_ = map.Remap(handle_);
        return out;
    }

private:
    engine::Handle<engine::Component> handle_;
};

} // namespace mt
