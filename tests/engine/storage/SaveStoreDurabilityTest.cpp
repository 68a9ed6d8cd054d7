// Kills a process in the middle of saving and checks that what it leaves behind always loads.
#include "engine/storage/SaveStore.h"

#include "StorageTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using engine::SaveStore;
using storage_test::NamesStartingWith;
using storage_test::TempFolder;

// Generation n holds n * kGrowth numbers derived from n, so every save is larger than the one
// before and a torn or mixed file cannot pass for a whole one.
constexpr int kGrowth = 200;

struct Generation {
    std::vector<int> numbers;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Generation, numbers)

Generation MakeGeneration(int n) {
    Generation generation;
    for (int i = 0; i < n * kGrowth; ++i)
        generation.numbers.push_back(n * 31 + i);
    return generation;
}

int GenerationNumber(const Generation& generation) {
    const int n = static_cast<int>(generation.numbers.size()) / kGrowth;
    return generation.numbers == MakeGeneration(n).numbers ? n : -1;
}

int LoadedGeneration(const SaveStore& store) {
    return store.KeyExists("Generation") ? GenerationNumber(store.Load<Generation>("Generation")) : 0;
}

// The child saves generation after generation and reports each one that Save returned for.
[[noreturn]] void SaveForever(const std::filesystem::path& file, int reportFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    try {
        SaveStore store(file);
        // Bounded, so a child that is somehow never killed still ends.
        for (int n = LoadedGeneration(store) + 1; n < 500; ++n) {
            if (!store.Save("Generation", MakeGeneration(n)) || ::write(reportFd, &n, sizeof n) != sizeof n) _exit(2);
        }
    } catch (...) {
        _exit(3);
    }
    _exit(0);
}

// The last generation the child reported before it died, or `before` when it reported none.
int LastReported(int readFd, int before) {
    int last = before;
    int n = 0;
    while (::read(readFd, &n, sizeof n) == sizeof n)
        last = n;
    return last;
}

TEST(SaveStoreDurabilityTest, KilledWhileSavingLeavesTheOldOrTheNewValue) {
    TempFolder folder;
    const auto file = folder / "save.json";
    const auto seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 30000);
    int committed = 0;
    for (int round = 0; round < 40; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            SaveForever(file, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        int first = committed;
        // Waiting for the first report puts every kill inside the saving loop, not in start-up.
        const bool childSaved = ::read(pipeFds[0], &first, sizeof first) == sizeof first;
        if (childSaved) std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child failed on its own: " << status;
        const int reported = LastReported(pipeFds[0], first);
        ::close(pipeFds[0]);

        const SaveStore reopened(file);
        const int loaded = LoadedGeneration(reopened);
        ASSERT_NE(loaded, -1) << "round " << round << ": a mixed generation was loaded";
        // Every reported save is kept; at most the one in flight may have landed beyond it.
        ASSERT_GE(loaded, reported) << "round " << round;
        ASSERT_LE(loaded, reported + 1) << "round " << round;
        ASSERT_TRUE(NamesStartingWith(folder.Path(), "save.json.corrupt").empty()) << "round " << round;
        ASSERT_TRUE(NamesStartingWith(folder.Path(), "save.json.bak.corrupt").empty()) << "round " << round;
        committed = loaded;
    }
}

} // namespace
