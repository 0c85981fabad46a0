// The door's command line and the control file's first pass.
#include "door/config/load_control.h"

#include <array>

#include "door/config/first_pass.h"
#include "door/config/line_words.h"
#include "door/io/config_error.h"
#include "door/io/door_state.h"
#include "door/io/exit_codes.h"
#include "door/io/program_arguments.h"
#include "door/io/start_refusal.h"
#include "door/io/text_util.h"
#include "platform/text_file.h"

namespace door {

LoaderState Loader;

namespace {

constexpr std::string_view kFallbackName = "doorio.ctl";

struct CommandOption {
    char letter;
    void (*apply)(std::string_view value);
};

constexpr std::array kOptions{
    CommandOption{'N',
                  [](std::string_view v) { Door.NodeNumber = static_cast<uint8_t>(format::NumberOr0(v)); }},
    CommandOption{'P',
                  [](std::string_view v) {
                      std::string path(v);
                      if (path.empty() || path.back() != '\\') path += '\\';
                      Door.DropDir = CutTo(path, 255);
                  }},
    CommandOption{'L', [](std::string_view) { Loader.ForceLocal = true; }},
    CommandOption{'B',
                  [](std::string_view v) { Door.LockedBaud = static_cast<uint32_t>(format::NumberOr0(v)); }},
    CommandOption{'C', [](std::string_view v) { Door.ComPort = static_cast<uint8_t>(format::NumberOr0(v)); }},
    CommandOption{'M', [](std::string_view v) { Loader.ConfigSuffix = CutTo(v, 2); }},
    CommandOption{'V', [](std::string_view) { Door.LocalScreenOff = true; }},
    CommandOption{'R', [](std::string_view) { Door.LocalRip = true; }},
    CommandOption{'W', [](std::string_view) { Door.NetworkSlicing = true; }},
    CommandOption{'U', [](std::string_view) { Door.Utf8Caller = true; }},
};

// The loader's start values: its own state, and the DoorState fields it
// owns; DoorStart has already set the status colours and the rest.
void ResetLoadControl() {
    Loader = LoaderState{};
    const DoorState start;
    Door.MaxTime = start.MaxTime;
    Door.LocalColour = start.LocalColour;
    Door.SysopFirst = start.SysopFirst;
    Door.SysopLast = start.SysopLast;
    Door.BbsName = start.BbsName;
    Door.BbsType = start.BbsType;
    Door.StatusOn = start.StatusOn;
    Door.LocalScreenOff = start.LocalScreenOff;
    Door.NetworkSlicing = start.NetworkSlicing;
    Door.GraphicsOneIsAnsi = start.GraphicsOneIsAnsi;
    Door.UseFossil = start.UseFossil;
    Door.Utf8Caller = start.Utf8Caller;
    Door.UseAlias = start.UseAlias;
    Door.LockedBaud = start.LockedBaud;
    Door.DropDir = start.DropDir;
    Door.PortBase = start.PortBase;
    Door.PortIrq = start.PortIrq;
}

// directory + base name + suffix + extension.
std::string NameWithSuffix(std::string_view name, std::string_view suffix) {
    size_t dirEnd = name.find_last_of("\\/:");
    size_t baseStart = dirEnd == std::string_view::npos ? 0 : dirEnd + 1;
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot < baseStart) dot = name.size();
    return std::string(name.substr(0, dot)) + std::string(suffix) + std::string(name.substr(dot));
}

}  // namespace

void ParseCommandLine(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        std::string upper = UpperCase(arg);
        if (upper.size() < 2 || upper[0] != '/') continue;
        for (const CommandOption& option : kOptions)
            if (option.letter == upper[1]) option.apply(std::string_view(upper).substr(2));
    }
}

void LoadControlFile(std::string_view controlFileName) {
    ResetLoadControl();
    Loader.ControlFileName = std::string(controlFileName);
    ParseCommandLine(ProgramArguments());

    std::string name = NameWithSuffix(Loader.ControlFileName, Loader.ConfigSuffix);
    platform::TextFile file;
    if (platform::TextOpen(file, name)) {
        Loader.OpenedName = name;
    } else if (platform::TextOpen(file, kFallbackName)) {
        Loader.OpenedName = std::string(kFallbackName);
        Loader.UsedFallback = true;
    } else {
        const std::string message = "Configuration file, " + name + ", is missing!";
        ConfigError(message);
        RefuseStart(kExitBadConfig, {"ERROR: " + message});
    }

    std::string line;
    while (platform::TextReadLine(file, line)) {
        if (!ApplyFirstPassLine(line)) {
            ConfigError("Invalid parameter");
            RefuseStart(kExitBadConfig, {"ERROR: Invalid parameter"});
        }
    }

    if (Loader.ForceLocal) Door.BbsType = 1;
}

}  // namespace door
