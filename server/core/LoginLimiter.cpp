/*
 * Counts failures per key in a map, paired with a list that orders the same keys by their latest
 * failure. Failed turns repeated failures into timed blocks, Wait reports what is left of one, and
 * Succeeded drops the key. One mutex guards both containers, which must change together.
 */
#include "LoginLimiter.h"

#include <arpa/inet.h>

#include <algorithm>

namespace server {

int64_t LoginLimiter::Wait(const std::string& key, int64_t now) {
    std::lock_guard lock(mutex);
    auto it = entries.find(key);
    if (it == entries.end()) return 0;
    return std::max<int64_t>(it->second.blockedUntil - now, 0);
}

void LoginLimiter::Failed(const std::string& key, int64_t now) {
    std::lock_guard lock(mutex);
    auto it = entries.find(key);
    if (it == entries.end()) {
        if (entries.size() >= limits.keys && !byAge.empty()) {
            // The map entry goes first, while the list node that holds its key still exists.
            entries.erase(byAge.back());
            byAge.pop_back();
        }
        byAge.push_front(key);
        it = entries.emplace(key, Entry{now, 0, 0, 0, now, byAge.begin()}).first;
    } else {
        // Splicing moves the node without invalidating the iterator stored in the entry.
        byAge.splice(byAge.begin(), byAge, it->second.age);
    }
    Entry& e = it->second;
    if (now - e.lastFailure > limits.forgetAfter) e.blocks = 0;
    if (now - e.windowStart >= limits.window) {
        e.windowStart = now;
        e.failures = 0;
    }
    e.lastFailure = now;
    if (++e.failures < limits.failures) return;
    int64_t wait = limits.firstWait;
    // With the default limits the blocks last 1, 2, 4, 8, 16 and 32 minutes, then an hour, as 64
    // is cut to 60.
    for (int i = 0; i < e.blocks && wait < limits.longestWait; ++i) wait *= 2;
    ++e.blocks;
    e.blockedUntil = now + std::min(wait, limits.longestWait);
    // The next window starts when the block ends, not now, so that the wait does not use it up.
    e.windowStart = e.blockedUntil;
    e.failures = 0;
}

void LoginLimiter::Succeeded(const std::string& key) {
    std::lock_guard lock(mutex);
    auto it = entries.find(key);
    if (it == entries.end()) return;
    byAge.erase(it->second.age);
    entries.erase(it);
}

size_t LoginLimiter::Size() {
    std::lock_guard lock(mutex);
    return entries.size();
}

std::string LoginLimiter::AddressKey(const std::string& peer) {
    unsigned char bytes[16];
    if (peer.find(':') == std::string::npos || inet_pton(AF_INET6, peer.c_str(), bytes) != 1)
        return peer;
    // An IPv4 client reached over an IPv6 socket ("::ffff:a.b.c.d") is its IPv4 address.
    static const unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    char text[INET6_ADDRSTRLEN];
    if (std::equal(kMapped, kMapped + 12, bytes)) {
        inet_ntop(AF_INET, bytes + 12, text, sizeof text);
        return text;
    }
    // Zeroing the last 8 bytes gives all hosts of one /64 the same key.
    std::fill(bytes + 8, bytes + 16, 0);
    inet_ntop(AF_INET6, bytes, text, sizeof text);
    return std::string(text) + "/64";
}

}  // namespace server
