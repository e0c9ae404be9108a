// Any script line: the reader gives a command or an error that says why, never both,
// and never a command that asks for more frames than a tool may run.
#include "tools/sim/SimScriptReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const SimScriptReader::Result result = SimScriptReader::Parse(line);
    if (result.command && !result.error.empty()) std::abort();
    if (result.command && (result.command->frames < 0 || result.command->frames > SimScriptReader::kMaxFrames))
        std::abort();
    return 0;
}
