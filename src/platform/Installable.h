// The one installed backend of a service interface, reached from anywhere as T::Current().
#pragma once

namespace platform {

// The composition root installs one backend per service for the run; game code asks Current()
// at each use and treats nullptr as "this machine has no such service". A backend that goes
// away uninstalls itself. Main thread only.
template <class T>
class Installable {
public:
    static T* Current() { return current_; }
    static void SetCurrent(T* service) { current_ = service; }

protected:
    Installable() = default;
    ~Installable() {
        if (current_ == static_cast<T*>(this)) current_ = nullptr;
    }
    Installable(const Installable&) = delete;
    Installable& operator=(const Installable&) = delete;

private:
    static inline T* current_ = nullptr;
};

} // namespace platform
