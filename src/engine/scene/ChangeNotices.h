// Notices of what changed on the objects a backend shows, so it never has to look at every object to find out.
#pragma once

#include "engine/core/ScopedConnection.h"

namespace engine {

class Component;
class Transform;

// What a listener hears. Moved: a watched transform's local position, rotation or scale was
// written. The others come from drawing components: Changed, its look or whether it shows
// (material, visibility, activation, enabling); Reparented, its object or an ancestor got a new
// parent; Gone, it is being destroyed (only its address may still be used).
class ChangeListener {
public:
    virtual ~ChangeListener() = default;
    virtual void OnMoved(Transform& transform) = 0;
    virtual void OnChanged(Component& component) = 0;
    virtual void OnReparented(Component& component) = 0;
    virtual void OnGone(Component& component) = 0;
};

// The process-wide board the notices go through, to every listener at once. Main thread only.
class ChangeNotices {
public:
    static ScopedConnection Listen(ChangeListener& listener);
    static void Moved(Transform& transform);
    static void Changed(Component& component);
    static void Reparented(Component& component);
    static void Gone(Component& component);
};

} // namespace engine
