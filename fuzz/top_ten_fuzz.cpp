// The top-ten reader on any bytes: never crashes; a refused reply leaves the held rows alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "online/WireFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<RankingData> rows{{"held", 1}};
    std::string error;
    if (!WireFormat::ReadTopTen(text, &rows, &error)) {
        if (error.empty() || rows.size() != 1 || rows[0].fullname != "held") __builtin_trap();
    }
    return 0;
}
