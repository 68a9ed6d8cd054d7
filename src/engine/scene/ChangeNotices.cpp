// The listeners of the change board and the fan-out of each notice.
#include "engine/scene/ChangeNotices.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {

namespace {

using Listeners = std::vector<ChangeListener*>;

// Shared so that a connection outliving the board (at exit) knows it went.
std::shared_ptr<Listeners>& Board() {
    static std::shared_ptr<Listeners> board = std::make_shared<Listeners>();
    return board;
}

template <class Call>
void Tell(Call call) {
    // By index, as the list may change while a listener hears a notice.
    const Listeners& listeners = *Board();
    for (std::size_t i = 0; i < listeners.size(); ++i)
        call(*listeners[i]);
}

} // namespace

ScopedConnection ChangeNotices::Listen(ChangeListener& listener) {
    std::shared_ptr<Listeners> board = Board();
    board->push_back(&listener);
    std::weak_ptr<Listeners> weak = board;
    return ScopedConnection(board, [weak, &listener] {
        if (std::shared_ptr<Listeners> b = weak.lock()) std::erase(*b, &listener);
    });
}

void ChangeNotices::Moved(Transform& transform) {
    Tell([&](ChangeListener& l) { l.OnMoved(transform); });
}

void ChangeNotices::Changed(Component& component) {
    Tell([&](ChangeListener& l) { l.OnChanged(component); });
}

void ChangeNotices::Reparented(Component& component) {
    Tell([&](ChangeListener& l) { l.OnReparented(component); });
}

void ChangeNotices::Gone(Component& component) {
    Tell([&](ChangeListener& l) { l.OnGone(component); });
}

} // namespace engine
