// parlour-web: plays the BBS for callers in a web browser. It serves one
// page (a terminal component and a name field) and takes each WebSocket
// the page opens as a caller: the lowest free node, that node's
// DOOR32.SYS, and the door on the door directory with the other end of a
// socket pair as its telnet connection. The door's output goes to the tab
// as UTF-8; the tab's keys go to the door. A closed tab is a hang-up; a
// door that ends frees its node and its drop directory.
#include <libwebsockets.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/front_end_setup.h"
#include "frontend/logon.h"
#include "frontend/node_table.h"
#include "frontend/web/session.h"
#include "platform/child_process.h"
#include "platform/clock.h"
#include "platform/signals.h"
#include "platform/socket_pair.h"
#include "platform/tcp_listener.h"

namespace fs = std::filesystem;
using web::Session;

namespace {

constexpr int kHandle = 3;          // the socket's descriptor number in the door
constexpr int kMostCallers = 8;     // more than the room holds: a fifth caller is told by the door
constexpr size_t kNameMax = 30;
constexpr size_t kChunk = 16 * 1024;
constexpr lws_usec_t kTickUs = 250 * 1000;

struct Settings {
    int port = 2380;
    std::string address = "127.0.0.1";
    std::string doorDir;
    std::string parlour;
    std::string pageDir;  // holds page/ and node_modules/
    std::string dropBase;
    std::vector<std::string> origins;  // besides the server's own
    int nameTimeoutS = 120;
    int stallTimeoutS = 30;
};

struct Server {
    Settings settings;
    std::string dropBase;
    frontend::NodeTable nodes;
    std::set<Session*> sessions;
    lws_context* context = nullptr;
    lws_vhost* vhost = nullptr;
    lws_sorted_usec_list_t tick{};
    bool stopping = false;
};

Server g;

void Usage() {
    std::fprintf(stderr,
                 "usage: parlour-web [-p PORT] [-a ADDRESS] [-d DOOR-DIRECTORY] [-x PARLOUR] [-w PAGE-DIRECTORY]\n"
                 "                   [-D DROP-BASE] [--origin URL] [--name-timeout S] [--stall-timeout S]\n"
                 "  -p PORT            port to listen on (default 2380)\n"
                 "  -a ADDRESS         address to listen on (default 127.0.0.1, this machine only)\n"
                 "  -d DOOR-DIRECTORY  the door directory with PARLOUR.CTL (BBSTYPE DOOR32)\n"
                 "  -x PARLOUR         the door program\n"
                 "  -w PAGE-DIRECTORY  where page/ and node_modules/ are\n"
                 "  -D DROP-BASE       where each node's drop directory is made\n"
                 "  --origin URL       another origin whose pages may open the room (a proxy's)\n"
                 "  --name-timeout S   a tab that sends no name within S seconds is closed (120)\n"
                 "  --stall-timeout S  a tab that takes no output for S seconds is hung up (30)\n");
}

std::string Absolute(const std::string& path) {
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec);
    return ec ? path : abs.lexically_normal().string();
}

bool ReadSettings(int argc, char** argv, Settings& s) {
    const std::string self = platform::OwnProgramDir();
    s.parlour = frontend::FirstExisting({self + "/parlour", self + "/../../door/parlour"});
    s.doorDir = frontend::FirstExisting({self + "/../share/parlour/sample", PARLOUR_SOURCE_DIR "/sample"});
    s.pageDir = frontend::FirstExisting({self + "/../share/parlour/web", PARLOUR_SOURCE_DIR "/frontend/web"});
    for (int i = 1; i < argc; ++i) {
        std::string_view opt = argv[i];
        if (i + 1 >= argc) return false;
        std::string value = argv[++i];
        if (opt == "-p") {
            if (!frontend::ReadBoundedNumber(value, 0, 65535, s.port)) return false;
        } else if (opt == "-a") {
            s.address = value;
        } else if (opt == "-d") {
            s.doorDir = value;
        } else if (opt == "-x") {
            s.parlour = value;
        } else if (opt == "-w") {
            s.pageDir = value;
        } else if (opt == "-D") {
            s.dropBase = value;
        } else if (opt == "--origin") {
            s.origins.push_back(value);
        } else if (opt == "--name-timeout") {
            if (!frontend::ReadBoundedNumber(value, 1, 86400, s.nameTimeoutS)) return false;
        } else if (opt == "--stall-timeout") {
            if (!frontend::ReadBoundedNumber(value, 1, 86400, s.stallTimeoutS)) return false;
        } else {
            return false;
        }
    }
    // The door runs in its own directory: every path is taken as meant from here.
    s.parlour = Absolute(s.parlour);
    s.doorDir = Absolute(s.doorDir);
    s.pageDir = Absolute(s.pageDir);
    if (!s.dropBase.empty()) s.dropBase = Absolute(s.dropBase);
    return true;
}

std::string DropDir(int node) { return g.dropBase + "/node" + std::to_string(node); }

void Say(int node, const std::string& text) {
    std::printf("node %d: %s\n", node, text.c_str());
    std::fflush(stdout);
}

// The name as the drop file can hold it: one line of printable ASCII.
std::string CallerName(const std::string& typed) {
    std::string name;
    for (char c : typed) {
        if (c < 32 || c > 126 || name.size() >= kNameMax) continue;
        if (c == ' ' && name.empty()) continue;
        name += c;
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name.empty() ? "Guest" : name;
}

bool OriginAllowed(const std::string& origin) {
    if (origin.empty()) return false;
    const std::string port = std::to_string(g.settings.port);
    std::vector<std::string> allowed = {"http://" + g.settings.address + ":" + port};
    if (g.settings.address == "127.0.0.1") allowed.push_back("http://localhost:" + port);
    allowed.insert(allowed.end(), g.settings.origins.begin(), g.settings.origins.end());
    for (const std::string& a : allowed)
        if (origin == a) return true;
    return false;
}

std::string Header(lws* wsi, lws_token_indexes token) {
    int length = lws_hdr_total_length(wsi, token);
    if (length <= 0) return std::string();
    std::string value(static_cast<size_t>(length) + 1, '\0');
    if (lws_hdr_copy(wsi, value.data(), length + 1, token) < 0) return std::string();
    value.resize(static_cast<size_t>(length));
    return value;
}

void CloseTab(Session& s, const std::string& text) {
    s.closeText = text;
    s.closing = true;
    if (s.socket) lws_callback_on_writable(s.socket);
}

void ForgetIfDone(Session* s) {
    if (s->socket || s->door) return;
    web::BridgeClose(s->bridge);
    g.sessions.erase(s);
    delete s;
}

// The caller's name arrived: a node, its drop file and the door.
void StartDoor(Session& s, const std::string& typed) {
    s.named = true;
    lws_set_timeout(s.socket, NO_PENDING_TIMEOUT, 0);
    if (static_cast<int>(g.nodes.doors.size()) >= kMostCallers) {
        CloseTab(s, "\r\nEvery line is busy. Please call again later.\r\n");
        return;
    }
    const std::string name = CallerName(typed);
    const int node = g.nodes.LowestFree();
    const std::string dropDir = DropDir(node);
    std::error_code ec;
    fs::remove_all(dropDir, ec);
    fs::create_directory(dropDir, ec);
    {
        std::ofstream out(dropDir + "/DOOR32.SYS", std::ios::binary | std::ios::trunc);
        out << frontend::Door32Text(kHandle, node, name);
    }
    int mine = -1;
    int theirs = -1;
    if (!platform::OpenSocketPair(mine, theirs)) {
        CloseTab(s, "\r\nThe door could not be started (no socket pair).\r\n");
        return;
    }
    platform::ChildLaunch launch;
    launch.program = g.settings.parlour;
    launch.args = {"/N" + std::to_string(node), "/P" + dropDir + "/", "/U"};
    launch.workDir = g.settings.doorDir;
    launch.handOver = theirs;
    launch.handOverAs = kHandle;
    pid_t pid = platform::StartChild(launch);
    platform::CloseDescriptor(theirs);
    if (pid < 0) {
        platform::CloseDescriptor(mine);
        fs::remove_all(dropDir, ec);
        Say(node, "the door could not be started");
        CloseTab(s, "\r\nThe door could not be started. The sysop has been told.\r\n");
        return;
    }
    lws_sock_file_fd_type fd;
    fd.filefd = mine;
    s.door = lws_adopt_descriptor_vhost(g.vhost, LWS_ADOPT_RAW_FILE_DESC, fd, "parlour-door", nullptr);
    if (!s.door) {
        platform::CloseDescriptor(mine);
        platform::SignalChild(pid, SIGHUP);
        CloseTab(s, "\r\nThe door could not be reached.\r\n");
    } else {
        lws_set_opaque_user_data(s.door, &s);
    }
    s.node = node;
    s.pid = pid;
    g.nodes.doors[node] = pid;
    Say(node, "a caller in a browser, " + name);
}

void Message(Session& s, const std::string& text) {
    if (!s.named) {
        StartDoor(s, text);
        return;
    }
    if (!s.door) return;
    web::BridgeFromBrowser(s.bridge, text.data(), text.size());
    lws_callback_on_writable(s.door);
    // A door that stops reading holds the tab's keys back, not the server's memory.
    if (s.bridge.toDoor.size() > web::kMostPendingToDoor) lws_rx_flow_control(s.socket, 0);
}

int RoomCallback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len) {
    auto** slot = static_cast<Session**>(user);
    Session* s = slot ? *slot : nullptr;
    switch (reason) {
    case LWS_CALLBACK_FILTER_PROTOCOL_CONNECTION:
        // Only the page this server serves may open the room: a page of any
        // other site that the caller has open must not type into it.
        if (!OriginAllowed(Header(wsi, WSI_TOKEN_ORIGIN))) {
            std::printf("refused a WebSocket from origin \"%s\"\n", Header(wsi, WSI_TOKEN_ORIGIN).c_str());
            std::fflush(stdout);
            return 1;
        }
        return 0;
    case LWS_CALLBACK_ESTABLISHED:
        s = new Session;
        s->socket = wsi;
        s->openedMs = platform::MonotonicMs();
        web::BridgeOpen(s->bridge);
        g.sessions.insert(s);
        *slot = s;
        lws_set_timeout(wsi, PENDING_TIMEOUT_USER_OK, g.settings.nameTimeoutS);
        return 0;
    case LWS_CALLBACK_RECEIVE:
        if (!s) return -1;
        if (s->message.size() + len > web::kLargestMessage) {
            static const char kWhy[] = "message too large";
            lws_close_reason(wsi, LWS_CLOSE_STATUS_MESSAGE_TOO_LARGE, (unsigned char*)kWhy, sizeof kWhy - 1);
            return -1;
        }
        s->message.append(static_cast<const char*>(in), len);
        if (lws_is_final_fragment(wsi) && lws_remaining_packet_payload(wsi) == 0) {
            std::string text;
            text.swap(s->message);
            Message(*s, text);
        }
        return 0;
    case LWS_CALLBACK_SERVER_WRITEABLE: {
        if (!s) return -1;
        std::string& out = s->bridge.toBrowser;
        if (!s->closeText.empty()) {
            out += s->closeText;
            s->closeText.clear();
        }
        if (!out.empty()) {
            size_t n = std::min(out.size(), kChunk);
            std::vector<unsigned char> frame(LWS_PRE + n);
            std::memcpy(frame.data() + LWS_PRE, out.data(), n);
            if (lws_write(wsi, frame.data() + LWS_PRE, n, LWS_WRITE_BINARY) < static_cast<int>(n)) return -1;
            out.erase(0, n);
        }
        if (!out.empty()) {
            lws_callback_on_writable(wsi);
        } else if (s->closing) {
            lws_close_reason(wsi, LWS_CLOSE_STATUS_NORMAL, nullptr, 0);
            return -1;
        }
        if (s->stalledSinceMs != 0 && out.size() < web::kMostPendingToBrowser / 2) {
            s->stalledSinceMs = 0;
            if (s->door) lws_rx_flow_control(s->door, 1);
        }
        return 0;
    }
    case LWS_CALLBACK_CLOSED:
        if (!s) return 0;
        if (s->node != 0 && s->door) Say(s->node, "the tab has gone");
        *slot = nullptr;
        s->socket = nullptr;
        // The door sees its connection close: the caller hung up.
        if (s->door) lws_set_timeout(s->door, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_ASYNC);
        ForgetIfDone(s);
        return 0;
    default: return 0;
    }
}

int DoorCallback(lws* wsi, lws_callback_reasons reason, void*, void*, size_t) {
    auto* s = static_cast<Session*>(lws_get_opaque_user_data(wsi));
    switch (reason) {
    case LWS_CALLBACK_RAW_RX_FILE: {
        if (!s) return -1;
        char bytes[kChunk];
        long n = platform::ReadSome(lws_get_socket_fd(wsi), bytes, sizeof bytes);
        if (n < 0) return -1;
        web::BridgeFromDoor(s->bridge, bytes, static_cast<size_t>(n));
        if (!s->bridge.toDoor.empty()) lws_callback_on_writable(wsi);
        if (s->socket && !s->bridge.toBrowser.empty()) lws_callback_on_writable(s->socket);
        // A tab that takes nothing holds the door's output back; past a
        // while it counts as hung up (the tick closes it).
        if (s->bridge.toBrowser.size() > web::kMostPendingToBrowser) {
            lws_rx_flow_control(wsi, 0);
            if (s->stalledSinceMs == 0) s->stalledSinceMs = platform::MonotonicMs();
        }
        return 0;
    }
    case LWS_CALLBACK_RAW_WRITEABLE_FILE: {
        if (!s) return -1;
        std::string& out = s->bridge.toDoor;
        long n = platform::WriteSome(lws_get_socket_fd(wsi), out.data(), out.size());
        if (n < 0) return -1;
        out.erase(0, static_cast<size_t>(n));
        if (!out.empty()) lws_callback_on_writable(wsi);
        else if (s->socket) lws_rx_flow_control(s->socket, 1);
        return 0;
    }
    case LWS_CALLBACK_RAW_CLOSE_FILE:
        if (!s) return 0;
        lws_set_opaque_user_data(wsi, nullptr);
        s->door = nullptr;
        // The door ended: what it said last still reaches the tab, then it closes.
        if (s->socket) CloseTab(*s, std::string());
        ForgetIfDone(s);
        return 0;
    default: return 0;
    }
}

void Reap() {
    for (const platform::ChildEnd& end : platform::ReapEndedChildren()) {
        int node = g.nodes.NodeOf(end.pid);
        if (node == 0) continue;
        g.nodes.doors.erase(node);
        std::error_code ec;
        fs::remove_all(DropDir(node), ec);
        if (end.signal != 0)
            Say(node, "the door was ended by signal " + std::to_string(end.signal));
        else
            Say(node, "the door ended with exit code " + std::to_string(end.code));
    }
}

void Tick(lws_sorted_usec_list_t*) {
    Reap();
    const int64_t now = platform::MonotonicMs();
    for (Session* s : g.sessions) {
        if (s->socket && s->stalledSinceMs != 0 && now - s->stalledSinceMs > g.settings.stallTimeoutS * 1000LL) {
            Say(s->node, "the browser takes nothing: hung up");
            s->stalledSinceMs = 0;
            lws_set_timeout(s->socket, PENDING_TIMEOUT_USER_OK, LWS_TO_KILL_ASYNC);
        }
    }
    if (platform::SignalTerminate() || platform::SignalHangUp()) {
        g.stopping = true;
        lws_cancel_service(g.context);
        return;
    }
    lws_sul_schedule(g.context, 0, &g.tick, Tick, kTickUs);
}

// Every door ends as its caller hanging up would end it, then the drop files go.
void StopDoors() {
    for (const auto& [node, pid] : g.nodes.doors) platform::SignalChild(pid, SIGHUP);
    for (int i = 0; i < 100 && !g.nodes.doors.empty(); ++i) {
        platform::DelayMs(100);
        Reap();
    }
    for (const auto& [node, pid] : g.nodes.doors) platform::SignalChild(pid, SIGKILL);
    Reap();
    std::error_code ec;
    if (g.settings.dropBase.empty()) fs::remove_all(g.dropBase, ec);
}

const lws_protocols kProtocols[] = {
    {"http", lws_callback_http_dummy, 0, 0, 0, nullptr, 0},
    {"parlour", RoomCallback, sizeof(Session*), web::kLargestMessage, 0, nullptr, 0},
    {"parlour-door", DoorCallback, 0, 0, 0, nullptr, 0},
    {nullptr, nullptr, 0, 0, 0, nullptr, 0},
};

}  // namespace

int main(int argc, char** argv) {
    if (!ReadSettings(argc, argv, g.settings)) {
        Usage();
        return 2;
    }
    const Settings& s = g.settings;
    std::error_code ec;
    const std::string page = s.pageDir + "/page";
    const std::string xterm = s.pageDir + "/node_modules/@xterm/xterm";
    if (!fs::exists(s.doorDir + "/PARLOUR.CTL", ec)) {
        std::fprintf(stderr, "parlour-web: no PARLOUR.CTL in the door directory %s\n", s.doorDir.c_str());
        return 1;
    }
    if (!fs::exists(s.parlour, ec)) {
        std::fprintf(stderr, "parlour-web: no door program at %s\n", s.parlour.c_str());
        return 1;
    }
    if (!fs::exists(page + "/index.html", ec) || !fs::exists(xterm + "/lib/xterm.js", ec)) {
        std::fprintf(stderr,
                     "parlour-web: the page or its terminal component is missing under %s\n"
                     "(run npm ci there, as scripts/run-web does)\n",
                     s.pageDir.c_str());
        return 1;
    }
    g.dropBase = frontend::MakeDropBase(s.dropBase, "parlour-web-");
    if (g.dropBase.empty()) {
        std::fprintf(stderr, "parlour-web: cannot make a directory for the drop files\n");
        return 1;
    }

    lws_set_log_level(LLL_ERR | LLL_WARN, nullptr);
    lws_http_mount xtermMount{};
    xtermMount.mountpoint = "/xterm";
    xtermMount.mountpoint_len = 6;
    xtermMount.origin = xterm.c_str();
    xtermMount.origin_protocol = LWSMPRO_FILE;
    lws_http_mount pageMount{};
    pageMount.mount_next = &xtermMount;
    pageMount.mountpoint = "/";
    pageMount.mountpoint_len = 1;
    pageMount.origin = page.c_str();
    pageMount.def = "index.html";
    pageMount.origin_protocol = LWSMPRO_FILE;

    // A tab that answers no ping is gone (a browser answers them by itself):
    // pinged after half the stall time of silence, hung up after all of it.
    lws_retry_bo_t liveness{};
    liveness.secs_since_valid_ping = static_cast<uint16_t>(std::max(1, s.stallTimeoutS / 2));
    liveness.secs_since_valid_hangup = static_cast<uint16_t>(std::max(2, s.stallTimeoutS));

    lws_context_creation_info info{};
    info.retry_and_idle_policy = &liveness;
    info.port = s.port;
    info.iface = s.address.c_str();
    info.protocols = kProtocols;
    info.mounts = &pageMount;
    info.options = LWS_SERVER_OPTION_EXPLICIT_VHOSTS;
    g.context = lws_create_context(&info);
    if (g.context) g.vhost = lws_create_vhost(g.context, &info);
    if (!g.vhost) {
        std::fprintf(stderr, "parlour-web: cannot listen on %s:%d\n", s.address.c_str(), s.port);
        if (g.context) lws_context_destroy(g.context);
        return 1;
    }
    if (s.port == 0) g.settings.port = lws_get_vhost_listen_port(g.vhost);
    platform::SignalsInstall();
    std::printf("Listening on http://%s:%d/ for callers in a browser (door directory %s)\n",
                s.address.c_str(), g.settings.port, s.doorDir.c_str());
    std::printf("Open http://%s:%d/ in a browser.    Stop with Ctrl-C.\n", s.address.c_str(),
                g.settings.port);
    std::fflush(stdout);
    lws_sul_schedule(g.context, 0, &g.tick, Tick, kTickUs);
    while (!g.stopping)
        if (lws_service(g.context, 0) < 0) break;
    StopDoors();
    lws_context_destroy(g.context);
    std::printf("Stopped.\n");
    return 0;
}
