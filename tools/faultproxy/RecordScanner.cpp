/*
 * Steps through record headers and bodies, keeping its place between calls, so a header or body
 * may be split across chunks at any byte.
 */
#include "RecordScanner.h"

#include <algorithm>

namespace faultproxy {

long RecordScanner::FirstAppData(const char* data, size_t n) {
    constexpr uint8_t kApplicationData = 23;
    long first = -1;
    size_t i = 0;
    while (i < n) {
        if (bodyLeft > 0) {
            size_t skip = std::min(bodyLeft, n - i);
            bodyLeft -= skip;
            i += skip;
            continue;
        }
        if (headerHave == 0 && first < 0) {
            if (static_cast<uint8_t>(data[i]) == kApplicationData) first = static_cast<long>(i);
        }
        header[headerHave++] = static_cast<uint8_t>(data[i++]);
        if (headerHave == 5) {
            // Reached with first unset only when the header began in an earlier chunk.
            if (header[0] == kApplicationData && first < 0) first = 0;
            // Big-endian length: bytes 1 and 44 make 300.
            bodyLeft = (size_t(header[3]) << 8) | header[4];
            headerHave = 0;
        }
    }
    return first;
}

}  // namespace faultproxy
