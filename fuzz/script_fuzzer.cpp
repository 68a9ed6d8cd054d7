// libFuzzer entry point for the input script reader: every line is an action or a numbered
// problem, never a crash, and a problem never carries a whole line back.
#include "engine/input/ScriptParser.h"

#include "FuzzFile.h"

#include <algorithm>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = engine::ScriptParser::Parse(text);
    const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (result.actions.size() + result.problems.size() > lines) fuzz::Fail("more results than lines");
    for (const auto& problem : result.problems) {
        if (problem.line < 1 || static_cast<std::size_t>(problem.line) > lines) fuzz::Fail("a problem off the script");
        if (problem.message.empty() || problem.message.size() > 400) fuzz::Fail("a problem without a short reason");
    }
    return 0;
}
