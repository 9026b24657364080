#pragma once
// Follows the TLS record framing of one direction of a stream (five-byte headers: type, version,
// length) without decrypting anything, to tell the handshake from application data.
#include <cstddef>
#include <cstdint>

namespace faultproxy {

class RecordScanner {
public:
    // The offset in this chunk where the first application-data record starts (0 when its
    // header began in an earlier chunk), or -1 when none starts here.
    long FirstAppData(const char* data, size_t n);

private:
    uint8_t header[5] = {};
    int headerHave = 0;
    size_t bodyLeft = 0;
};

}  // namespace faultproxy
