// Fuzz target: the setup utility's reading and writing of the control file.
// Promises: no crash; every field at most 255 characters, the mono field
// "Y" or "N"; the file written from any fields has 12 to 24 setting lines
// and the lines kept as they were read, each ending in CR LF, with no
// other line break and no Ctrl-Z inside, so no field can end a line early
// or add a line of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "setup/read_setup.h"
#include "setup/write_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    setup::SetupFields fields;
    setup::ReadSetupText(bytes, fields);
    for (const std::string& text : fields.text)
        if (text.size() > setup::kMaxFieldText) __builtin_trap();
    const std::string& mono = fields[setup::Field::Mono];
    if (mono != "Y" && mono != "N") __builtin_trap();

    const std::string written = setup::SetupFileText(fields);
    size_t lines = 0;
    for (size_t at = 0; at < written.size(); ++at) {
        const char c = written[at];
        if (c == '\x1a') __builtin_trap();
        if (c == '\r') {
            if (at + 1 >= written.size() || written[at + 1] != '\n') __builtin_trap();
            ++lines;
            ++at;
        } else if (c == '\n') {
            __builtin_trap();
        }
    }
    // The setting lines, and every line kept as it was read.
    if (written.empty() || !written.ends_with("\r\n") || lines < 12 || lines > 24 + fields.kept.size())
        __builtin_trap();
    for (const setup::KeptLine& kept : fields.kept)
        if (kept.text.size() > setup::kMaxFieldText || kept.after < -1 || kept.after >= 24) __builtin_trap();

    // What was written reads again within the same bounds.
    setup::SetupFields again;
    setup::ReadSetupText(written, again);
    for (const std::string& text : again.text)
        if (text.size() > setup::kMaxFieldText) __builtin_trap();
    return 0;
}
