// Writes a store's file on a thread of its own, so a durable save (fsync and renames) costs the frame nothing.
#pragma once

#include "engine/storage/StoreFile.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

// One write at a time, the latest content winning: content handed over while a write is under way
// replaces any that is still waiting, since each content is the whole file. The StoreFile is used
// by the worker only while a write is queued or running; Idle() waits for both to end, and a
// caller must call it before touching the StoreFile itself. Destruction writes what is queued. The
// thread starts with the first Submit. Submit, Idle and TakeFailure come from one thread.
class BackgroundWriter {
public:
    explicit BackgroundWriter(StoreFile& file);
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    void Submit(std::string bytes);
    // Waits until nothing is queued or being written; dropQueued discards a queued content that
    // the caller is about to supersede with a write of its own.
    void Idle(bool dropQueued);
    // Why the latest finished background write failed, once; nullopt when it succeeded or was
    // already reported.
    std::optional<std::string> TakeFailure();

private:
    void Run();

    StoreFile& file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::string> queued_;
    bool writing_ = false;
    bool stopping_ = false;
    std::optional<std::string> failure_;
    std::thread worker_; // started by the first Submit
};

} // namespace engine
