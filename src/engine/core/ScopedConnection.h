// A registration (an event handler, a hit-test raycaster, an input source) that ends with its owner.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace engine {

// Holds the way back out of a registration and takes it when it goes out of scope (or on
// Disconnect, or when another connection is assigned over it). The registry it came from may
// go first: the connection then does nothing, as the registration went with the registry.
// Keep it as a member of whatever is registered:
//   raycaster_ = events.AddRaycaster(...);   // ends in the destructor, or at raycaster_.Disconnect()
class [[nodiscard]] ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(std::weak_ptr<const void> registry, std::function<void()> disconnect)
        : registry_(std::move(registry)), disconnect_(std::move(disconnect)) {}
    ScopedConnection(ScopedConnection&& other) noexcept
        : registry_(std::move(other.registry_)), disconnect_(std::exchange(other.disconnect_, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            registry_ = std::move(other.registry_);
            disconnect_ = std::exchange(other.disconnect_, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { Disconnect(); }

    // Ends the registration now; later calls do nothing.
    void Disconnect() {
        std::function<void()> disconnect = std::exchange(disconnect_, {});
        if (disconnect && !registry_.expired()) disconnect();
    }
    // Still registered: not disconnected, and the registry is still there.
    bool Connected() const { return disconnect_ && !registry_.expired(); }

private:
    std::weak_ptr<const void> registry_;
    std::function<void()> disconnect_;
};

// The lifetime a registry gives its connections. A copy is a new registry with a lifetime of
// its own, so a connection only ever reaches the registry object that made it.
class ConnectionSource {
public:
    ConnectionSource() = default;
    ConnectionSource(const ConnectionSource&) {}
    ConnectionSource& operator=(const ConnectionSource&) { return *this; }

    ScopedConnection Connect(std::function<void()> disconnect) const { return {alive_, std::move(disconnect)}; }

private:
    std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');
};

} // namespace engine
