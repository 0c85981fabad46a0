// How much processor a node uses sitting in the room while nobody types:
// the real door on a pseudo-terminal caller, its user and system time read
// from /proc/<pid>/stat over a stretch of wall-clock time.
//
//   idle_cpu [seconds] [people]   (defaults: 5 seconds, 1 person)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/chat_node.h"

namespace {

// utime + stime of a process, in clock ticks; -1 when it cannot be read.
long long ProcessorTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The command name in parentheses may hold blanks; fields count from after it.
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    // Field 3 (state) is the first after the name; utime and stime are 14 and 15.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14) utime = std::atoll(field.c_str());
        if (n == 15) stime = std::atoll(field.c_str());
    }
    return utime + stime;
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    int people = argc > 2 ? std::atoi(argv[2]) : 1;
    if (seconds < 1 || people < 1 || people > 4) {
        std::fprintf(stderr, "usage: idle_cpu [seconds] [people 1-4]\n");
        return 2;
    }
    static const char* const kNames[] = {"Alice Smith", "Bob Jones", "Carol Brown", "Dave Green"};
    support::TempDir chat = support::MakeChatDir();
    std::vector<std::unique_ptr<support::ChatNode>> nodes;
    for (int i = 0; i < people; ++i) {
        support::CallerSpec caller;
        caller.node = i + 1;
        caller.name = kNames[i];
        nodes.push_back(std::make_unique<support::ChatNode>(chat, caller));
        if (!nodes.back()->EnterRoom()) {
            std::fprintf(stderr, "node %d did not enter the room\n", i + 1);
            return 1;
        }
        std::string presence = "ONNOW" + std::to_string(i + 1) + ".DAT";
        if (!nodes.back()->Door().WaitFor(
                [&](const support::Terminal&, const support::Terminal&) { return chat.Exists(presence); })) {
            std::fprintf(stderr, "node %d wrote no presence file\n", i + 1);
            return 1;
        }
    }
    // Let the room changes and the first drawing settle before measuring.
    std::this_thread::sleep_for(std::chrono::seconds(1));

    const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
    std::vector<long long> before;
    for (auto& node : nodes) before.push_back(ProcessorTicks(node->Door().Pid()));
    auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("%d %s in the room, nobody typing, %.1f s:\n", people, people == 1 ? "person" : "people",
                wall);
    for (size_t i = 0; i < nodes.size(); ++i) {
        long long after = ProcessorTicks(nodes[i]->Door().Pid());
        if (before[i] < 0 || after < 0) {
            std::printf("  node %zu: cannot read /proc\n", i + 1);
            continue;
        }
        double used = static_cast<double>(after - before[i]) / ticksPerSecond;
        std::printf("  node %zu: %.3f s of processor, %.1f%% of one core\n", i + 1, used,
                    100.0 * used / wall);
    }
    return 0;
}
