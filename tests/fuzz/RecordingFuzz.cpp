// Any bytes as a recorded session: the reader gives a session or a reason, never both,
// never throws, and what it accepts stays inside the limits a replay relies on.
#include "platform/core/InputRecording.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("tw-fuzz-recording-" + std::to_string(::getpid()) + ".jsonl")).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    RecordedSession session;
    std::string error;
    const bool ok = InputRecording::Load(path, session, error);
    if (ok == !error.empty()) std::abort();
    if (!ok) return 0;
    if (session.pixelWidth < 0 || session.pixelWidth > 10000 || session.pixelHeight < 0 || session.pixelHeight > 10000)
        std::abort();
    if (session.endFrame > InputRecording::kMaxFrame) std::abort();
    for (std::size_t i = 0; i < session.events.size(); ++i)
        if (session.events[i].frame > InputRecording::kMaxFrame || (i > 0 && session.events[i].frame < session.events[i - 1].frame))
            std::abort();
    return 0;
}
