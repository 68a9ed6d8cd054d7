// Runs the real game program in a window on the offscreen video driver and samples its resident memory.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class GameProcess {
public:
    // The game program next to the benchmark's folder (build/marbletint for build/bench/bench_x).
    static std::filesystem::path Program() {
        return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "marbletint";
    }

    // Runs the game with these arguments until it quits by itself and gives the median of its
    // resident set, in bytes, over what was sampled after `settle` seconds (what it holds once
    // settled, not the peak of getting there); nothing when it could not start, was never
    // sampled or quit with an error.
    static std::optional<long long> RunAndSampleRss(const std::vector<std::string>& args, double settle) {
        std::vector<std::string> argv{Program().string()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (std::string& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        std::vector<std::string> env{"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
        for (char** e = environ; *e != nullptr; ++e)
            env.emplace_back(*e);
        std::vector<char*> rawEnv;
        for (std::string& e : env)
            rawEnv.push_back(e.data());
        rawEnv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, raw[0], &quiet, nullptr, raw.data(), rawEnv.data());
        posix_spawn_file_actions_destroy(&quiet);
        if (spawned != 0) return std::nullopt;
        const auto start = std::chrono::steady_clock::now();
        std::vector<long long> samples;
        int status = 0;
        while (waitpid(pid, &status, WNOHANG) == 0) {
            const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (elapsed >= settle)
                if (const std::optional<long long> rss = ResidentBytes(pid)) samples.push_back(*rss);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || samples.empty()) return std::nullopt;
        std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2),
                         samples.end());
        return samples[samples.size() / 2];
    }

    // VmRSS of the process, in bytes.
    static std::optional<long long> ResidentBytes(pid_t pid) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string key;
        while (status >> key) {
            if (key == "VmRSS:") {
                long long kilobytes = 0;
                status >> kilobytes;
                return kilobytes * 1024;
            }
            status.ignore(1 << 16, '\n');
        }
        return std::nullopt;
    }
};
