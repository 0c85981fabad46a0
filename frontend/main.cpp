// parlour-telnet: plays the BBS for telnet callers on this machine, so that
// the door can be tried with any telnet client. It listens on a loopback
// port; each connection takes the lowest free node, is asked for a name,
// gets that node's DOOR32.SYS with the connected socket as its handle, and
// then the door on the door directory. A door that ends frees its node and
// its drop directory.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/logon.h"
#include "frontend/node_table.h"
#include "platform/child_process.h"
#include "platform/clock.h"
#include "platform/signals.h"
#include "platform/tcp_listener.h"

namespace fs = std::filesystem;

namespace {

constexpr int kHandle = 3;       // the socket's descriptor number in the door
constexpr int kMostCallers = 8;  // more than the room holds, so a fifth caller is refused by the door

struct Settings {
    int port = 2323;
    std::string doorDir;
    std::string parlour;
    std::string dropBase;  // empty: a fresh directory under the temporary one
};

void Usage() {
    std::fprintf(stderr,
                 "usage: parlour-telnet [-p PORT] [-d DOOR-DIRECTORY] [-x PARLOUR] [-D DROP-BASE]\n"
                 "  -p PORT            loopback port to listen on (default 2323; 0 picks one)\n"
                 "  -d DOOR-DIRECTORY  the door directory with PARLOUR.CTL (BBSTYPE DOOR32)\n"
                 "  -x PARLOUR         the door program\n"
                 "  -D DROP-BASE       where each node's drop directory is made\n");
}

std::string FirstExisting(const std::vector<std::string>& candidates) {
    std::error_code ec;
    for (const std::string& c : candidates)
        if (fs::exists(c, ec)) return c;
    return candidates.front();
}

bool ReadSettings(int argc, char** argv, Settings& s) {
    const std::string self = platform::OwnProgramDir();
    s.parlour = FirstExisting({self + "/parlour", self + "/../door/parlour"});
    s.doorDir = FirstExisting({self + "/../share/parlour/sample", self + "/../../sample"});
    for (int i = 1; i < argc; ++i) {
        std::string_view opt = argv[i];
        if (i + 1 >= argc) return false;
        std::string value = argv[++i];
        if (opt == "-p") {
            char* end = nullptr;
            long port = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || port < 0 || port > 65535) return false;
            s.port = static_cast<int>(port);
        } else if (opt == "-d") {
            s.doorDir = value;
        } else if (opt == "-x") {
            s.parlour = value;
        } else if (opt == "-D") {
            s.dropBase = value;
        } else {
            return false;
        }
    }
    return true;
}

// A directory only this user can enter: the drop files name the caller.
std::string MakeDropBase(const std::string& wanted) {
    std::error_code ec;
    if (!wanted.empty()) {
        fs::create_directories(wanted, ec);
        return fs::is_directory(wanted, ec) ? wanted : std::string();
    }
    fs::path base = fs::temp_directory_path(ec);
    for (int i = 0; i < 1000; ++i) {
        fs::path dir = base / ("parlour-telnet-" + std::to_string(std::rand()));
        if (fs::create_directory(dir, ec)) {
            fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
            return dir.string();
        }
    }
    return std::string();
}

struct FrontEnd {
    Settings settings;
    std::string dropBase;
    frontend::NodeTable nodes;

    std::string DropDir(int node) const { return dropBase + "/node" + std::to_string(node); }

    void Start(int socket) {
        int node = nodes.LowestFree();
        std::string dropDir = DropDir(node);
        std::error_code ec;
        fs::remove_all(dropDir, ec);
        fs::create_directory(dropDir, ec);
        std::printf("node %d: a caller from %s\n", node, platform::PeerName(socket).c_str());
        std::fflush(stdout);

        platform::ChildLaunch launch;
        launch.program = settings.parlour;
        launch.args = {"/N" + std::to_string(node), "/P" + dropDir + "/"};
        launch.workDir = settings.doorDir;
        launch.handOver = socket;
        launch.handOverAs = kHandle;
        // In the door's own process, so that one caller's logon never holds up another's.
        launch.prepare = [node, dropDir] {
            std::string name;
            if (!frontend::AskName(kHandle, node, name)) return false;
            std::ofstream out(dropDir + "/DOOR32.SYS", std::ios::binary | std::ios::trunc);
            out << frontend::Door32Text(kHandle, node, name);
            out.close();
            return static_cast<bool>(out);
        };
        pid_t pid = platform::StartChild(launch);
        platform::CloseDescriptor(socket);
        if (pid < 0) {
            std::printf("node %d: the door could not be started\n", node);
            fs::remove_all(dropDir, ec);
            return;
        }
        nodes.doors[node] = pid;
    }

    void Reap() {
        for (const platform::ChildEnd& end : platform::ReapEndedChildren()) {
            int node = nodes.NodeOf(end.pid);
            if (node == 0) continue;
            nodes.doors.erase(node);
            std::error_code ec;
            fs::remove_all(DropDir(node), ec);
            if (end.signal != 0)
                std::printf("node %d: the door was ended by signal %d\n", node, end.signal);
            else
                std::printf("node %d: the door ended with exit code %d\n", node, end.code);
            std::fflush(stdout);
        }
    }

    // Every door ends as its caller hanging up would end it, then the drop files go.
    void Stop() {
        for (const auto& [node, pid] : nodes.doors) platform::SignalChild(pid, SIGHUP);
        for (int i = 0; i < 100 && !nodes.doors.empty(); ++i) {
            platform::DelayMs(100);
            Reap();
        }
        for (const auto& [node, pid] : nodes.doors) platform::SignalChild(pid, SIGKILL);
        Reap();
        std::error_code ec;
        if (settings.dropBase.empty()) fs::remove_all(dropBase, ec);
    }
};

}  // namespace

int main(int argc, char** argv) {
    FrontEnd fe;
    if (!ReadSettings(argc, argv, fe.settings)) {
        Usage();
        return 2;
    }
    std::error_code ec;
    if (!fs::exists(fe.settings.doorDir + "/PARLOUR.CTL", ec)) {
        std::fprintf(stderr, "parlour-telnet: no PARLOUR.CTL in the door directory %s\n",
                     fe.settings.doorDir.c_str());
        return 1;
    }
    if (!fs::exists(fe.settings.parlour, ec)) {
        std::fprintf(stderr, "parlour-telnet: no door program at %s\n", fe.settings.parlour.c_str());
        return 1;
    }
    std::srand(static_cast<unsigned>(::getpid()));
    fe.dropBase = MakeDropBase(fe.settings.dropBase);
    if (fe.dropBase.empty()) {
        std::fprintf(stderr, "parlour-telnet: cannot make a directory for the drop files\n");
        return 1;
    }
    int port = 0;
    std::string error;
    int listener = platform::ListenLoopback(fe.settings.port, port, error);
    if (listener < 0) {
        std::fprintf(stderr, "parlour-telnet: cannot listen on 127.0.0.1:%d: %s\n", fe.settings.port,
                     error.c_str());
        return 1;
    }
    platform::SignalsInstall();
    std::printf("Listening on 127.0.0.1:%d for telnet callers (door directory %s)\n", port,
                fe.settings.doorDir.c_str());
    std::printf("Call with: telnet 127.0.0.1 %d    Stop with Ctrl-C.\n", port);
    std::fflush(stdout);
    while (!platform::SignalTerminate() && !platform::SignalHangUp()) {
        int socket = platform::AcceptConnection(listener, 200);
        fe.Reap();
        if (socket < 0) continue;
        if (static_cast<int>(fe.nodes.doors.size()) >= kMostCallers) {
            platform::CloseDescriptor(socket);
            continue;
        }
        fe.Start(socket);
    }
    platform::CloseDescriptor(listener);
    fe.Stop();
    std::printf("Stopped.\n");
    return 0;
}
