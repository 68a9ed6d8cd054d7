// A list of handlers raised together, as the services' events and the game's static events are.
#pragma once

#include "engine/core/ScopedConnection.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// Handlers run in the order they were added. Raising works on a copy of the list, so a handler
// may add or remove handlers (the change counts from the next raise). Main thread only.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id Add(Handler handler) {
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    void Remove(Id id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    // The handler stays until the connection goes: keep it as a member of whoever listens.
    engine::ScopedConnection Connect(Handler handler) {
        const Id id = Add(std::move(handler));
        return connections_.Connect([this, id] { Remove(id); });
    }
    void Clear() { handlers_.clear(); }
    std::size_t Count() const { return handlers_.size(); }

    void Raise(Args... args) const {
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& e : snapshot)
            e.handler(args...);
    }

private:
    struct Entry {
        Id id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    Id lastId_ = 0;
    engine::ConnectionSource connections_;
};

} // namespace platform
