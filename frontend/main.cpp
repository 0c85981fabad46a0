// parlour-telnet: plays the BBS for telnet callers on this machine, so that
// the door can be tried with any telnet client. It listens on a loopback
// port; each connection takes the lowest free node, is asked for a name,
// gets that node's DOOR32.SYS with the connected socket as its handle, and
// then the door on the door directory. A door that ends frees its node and
// its drop directory. A connection beyond the slots is told so and closed.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/caller_charset.h"
#include "frontend/front_end_setup.h"
#include "frontend/logon.h"
#include "frontend/node_table.h"
#include "platform/child_process.h"
#include "platform/clock.h"
#include "platform/signals.h"
#include "platform/tcp_listener.h"

namespace fs = std::filesystem;

namespace {

constexpr int kHandle = 3;  // the socket's descriptor number in the door
constexpr int kRefusedLingerMs = 2000;
constexpr size_t kMostRefused = 32;  // connections being refused at once; more are closed at once

struct Settings {
    int port = 2323;
    std::string doorDir;
    std::string parlour;
    std::string dropBase;  // empty: a fresh directory under the temporary one
    // Connections served at once, at the logon or in the door: more than
    // the room holds, so that a fifth caller hears from the door that it is full.
    int slots = 8;
    int logonSeconds = 120;  // for the whole name line
    bool utf8 = false;       // for a client that does not say what it wants
};

void Usage() {
    std::fprintf(stderr,
                 "usage: parlour-telnet [-p PORT] [-d DOOR-DIRECTORY] [-x PARLOUR] [-D DROP-BASE]\n"
                 "                      [--utf8 | --cp437] [--slots N] [--logon-time SECONDS]\n"
                 "  -p PORT            loopback port to listen on (default 2323; 0 picks one)\n"
                 "  -d DOOR-DIRECTORY  the door directory with PARLOUR.CTL (BBSTYPE DOOR32)\n"
                 "  -x PARLOUR         the door program\n"
                 "  -D DROP-BASE       where each node's drop directory is made\n"
                 "  --utf8             callers whose client does not tell get UTF-8 (the door's /U)\n"
                 "  --cp437            ... get code page 437 (the default)\n"
                 "  --slots N          connections served at once (default 8); more are refused\n"
                 "  --logon-time SECONDS  time to give a name (default 120)\n");
}

bool ReadSettings(int argc, char** argv, Settings& s) {
    const std::string self = platform::OwnProgramDir();
    s.parlour = frontend::FirstExisting({self + "/parlour", self + "/../door/parlour"});
    s.doorDir = frontend::FirstExisting({self + "/../share/parlour/sample", self + "/../../sample"});
    for (int i = 1; i < argc; ++i) {
        std::string_view opt = argv[i];
        if (opt == "--utf8" || opt == "--cp437") {
            s.utf8 = opt == "--utf8";
            continue;
        }
        if (i + 1 >= argc) return false;
        std::string value = argv[++i];
        if (opt == "-p") {
            if (!frontend::ReadBoundedNumber(value, 0, 65535, s.port)) return false;
        } else if (opt == "--slots") {
            if (!frontend::ReadBoundedNumber(value, 1, 255, s.slots)) return false;
        } else if (opt == "--logon-time") {
            if (!frontend::ReadBoundedNumber(value, 1, 3600, s.logonSeconds)) return false;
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
    // The door runs in the door directory: every path it is given must
    // still hold there.
    std::error_code ec;
    s.doorDir = fs::absolute(s.doorDir, ec).string();
    s.parlour = fs::absolute(s.parlour, ec).string();
    if (!s.dropBase.empty()) s.dropBase = fs::absolute(s.dropBase, ec).string();
    return !ec;
}

bool Executable(const std::string& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    return !ec && fs::is_regular_file(st) &&
           (st.permissions() & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) !=
               fs::perms::none;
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
        const int64_t logonMs = int64_t{1000} * settings.logonSeconds;
        const bool utf8Setting = settings.utf8;
        launch.prepare = [node, dropDir, logonMs, utf8Setting](std::vector<std::string>& args) {
            frontend::Logon logon;
            if (frontend::AskName(kHandle, node, logonMs, logon) != frontend::LogonEnd::kDone) return false;
            const bool utf8 = frontend::Utf8ForCaller(logon.client, utf8Setting);
            if (utf8) args.push_back("/U");
            std::fprintf(stderr, "node %d: %s, %s (%s)\n", node, logon.name.c_str(),
                         utf8 ? "UTF-8" : "code page 437", frontend::DescribeClient(logon.client).c_str());
            std::ofstream out(dropDir + "/DOOR32.SYS", std::ios::binary | std::ios::trunc);
            out << frontend::Door32Text(kHandle, node, logon.name);
            out.close();
            return static_cast<bool>(out);
        };
        // The sysop hears why on the console, and the caller hears that it failed.
        const std::string program = settings.parlour, doorDir = settings.doorDir;
        launch.failed = [node, program, doorDir](const char* step, int error) {
            const bool noDir = std::strcmp(step, "chdir") == 0;
            std::fprintf(stderr, "parlour-telnet: node %d: cannot %s %s: %s\n", node,
                         noDir ? "enter the door directory" : "start the door",
                         noDir ? doorDir.c_str() : program.c_str(), std::strerror(error));
            frontend::TellCaller(
                kHandle, "\r\n\r\nSorry, the door cannot be started right now; the sysop has been told.\r\n");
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

    struct Refused {
        int fd;
        int64_t until;
    };
    std::vector<Refused> refused;

    // Said before the close, so that a caller knows it was no fault of the line.
    void Refuse(int socket) {
        std::printf("every slot is busy (%d): a caller from %s is refused\n", settings.slots,
                    platform::PeerName(socket).c_str());
        std::fflush(stdout);
        platform::SendFarewell(socket,
                               "\r\nparlour telnet front end: the front end is full (every line is busy). "
                               "Please call again later.\r\n");
        if (refused.size() >= kMostRefused) {
            platform::CloseDescriptor(socket);
            return;
        }
        refused.push_back({socket, platform::MonotonicMs() + kRefusedLingerMs});
    }

    // A refused connection is closed once its peer has closed too, or soon after.
    void CloseRefused() {
        const int64_t now = platform::MonotonicMs();
        std::erase_if(refused, [now](const Refused& r) {
            if (!platform::DiscardUntilClosed(r.fd) && now < r.until) return false;
            platform::CloseDescriptor(r.fd);
            return true;
        });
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
            else if (end.code == 126 || end.code == 127)
                std::printf("node %d: the door could not be started (exit code %d)\n", node, end.code);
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
    if (!Executable(fe.settings.parlour)) {
        std::fprintf(stderr, "parlour-telnet: no door program at %s (or it cannot be run)\n",
                     fe.settings.parlour.c_str());
        return 1;
    }
    fe.dropBase = frontend::MakeDropBase(fe.settings.dropBase, "parlour-telnet-");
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
    std::printf("Door %s; %d slots; %s for a client that does not say which it wants.\n",
                fe.settings.parlour.c_str(), fe.settings.slots, fe.settings.utf8 ? "UTF-8" : "code page 437");
    std::printf("Call with: telnet 127.0.0.1 %d    Stop with Ctrl-C.\n", port);
    std::fflush(stdout);
    while (!platform::SignalTerminate() && !platform::SignalHangUp()) {
        int socket = platform::AcceptConnection(listener, 200);
        fe.Reap();
        fe.CloseRefused();
        if (socket < 0) continue;
        if (static_cast<int>(fe.nodes.doors.size()) >= fe.settings.slots)
            fe.Refuse(socket);
        else
            fe.Start(socket);
    }
    platform::CloseDescriptor(listener);
    for (const FrontEnd::Refused& r : fe.refused) platform::CloseDescriptor(r.fd);
    fe.Stop();
    std::printf("Stopped.\n");
    return 0;
}
