// Writes a store's file on a thread of its own, so a durable save (fsync and renames) costs the frame nothing.
#include "engine/storage/BackgroundWriter.h"

#include <utility>

namespace engine {

BackgroundWriter::BackgroundWriter(StoreFile& file) : file_(file) {}

BackgroundWriter::~BackgroundWriter() {
    if (!worker_.joinable()) return; // nothing was ever handed over
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void BackgroundWriter::Submit(std::string bytes) {
    {
        std::lock_guard lock(mutex_);
        queued_ = std::move(bytes);
    }
    // Started by the first content: a store that is only read, or only written in the foreground,
    // never pays for a thread.
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    changed_.notify_all();
}

void BackgroundWriter::Idle(bool dropQueued) {
    std::unique_lock lock(mutex_);
    if (dropQueued) queued_.reset();
    changed_.wait(lock, [this] { return !queued_ && !writing_; });
}

std::optional<std::string> BackgroundWriter::TakeFailure() {
    std::lock_guard lock(mutex_);
    return std::exchange(failure_, std::nullopt);
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return queued_ || stopping_; });
        if (!queued_) return; // stopping with nothing left to write
        std::string bytes = std::move(*queued_);
        queued_.reset();
        writing_ = true;
        lock.unlock();
        const bool written = file_.Write(bytes);
        std::string error = written ? std::string() : file_.LastWriteError();
        lock.lock();
        writing_ = false;
        if (written) failure_.reset();
        else failure_ = std::move(error);
        changed_.notify_all();
    }
}

} // namespace engine
