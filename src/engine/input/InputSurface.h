// A full-screen pointer receiver at the back of the hit-test chain, forwarding its events to bound callbacks.
#pragma once

#include "engine/core/ScopedConnection.h"
#include "engine/input/IPointerHandler.h"
#include "engine/scene/Component.h"

#include <functional>

namespace engine {

// Gets every press the UI lets through, while it is active and enabled: it joins the hit-test
// chain when enabled and leaves it when disabled, so deactivating its object silences it. The
// scene binds the callbacks it needs; unbound events are dropped.
class InputSurface : public Component, public IPointerHandler {
public:
    using Callback = std::function<void(const PointerEventData&)>;

    Callback onPointerDown;
    Callback onPointerUp;
    Callback onPointerClick;
    Callback onBeginDrag;
    Callback onDrag;
    Callback onEndDrag;

    void OnEnable() override;
    void OnDisable() override;

    void OnPointerDown(const PointerEventData& e) override { Fire(onPointerDown, e); }
    void OnPointerUp(const PointerEventData& e) override { Fire(onPointerUp, e); }
    void OnPointerClick(const PointerEventData& e) override { Fire(onPointerClick, e); }
    void OnBeginDrag(const PointerEventData& e) override { Fire(onBeginDrag, e); }
    void OnDrag(const PointerEventData& e) override { Fire(onDrag, e); }
    void OnEndDrag(const PointerEventData& e) override { Fire(onEndDrag, e); }

private:
    static void Fire(const Callback& callback, const PointerEventData& e) {
        if (callback) callback(e);
    }
    ScopedConnection raycaster_;
};

} // namespace engine
