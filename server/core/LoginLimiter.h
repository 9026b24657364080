#pragma once
// Limits on password guessing. Each key (an account name, a client address) may fail a few times
// a minute; then it waits, longer each time it is caught again, and a right password after the
// wait works as before. The table has an upper size: when it is full the key seen longest ago
// is forgotten. Time is given by the caller, in microseconds.
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

struct LoginLimits {
    int failures = 10;                          // allowed in one window
    int64_t window = 60LL * 1000000;            // a minute
    int64_t firstWait = 60LL * 1000000;         // doubles with each block after the first
    int64_t longestWait = 60LL * 60 * 1000000;  // an hour
    int64_t forgetAfter = 24LL * 60 * 60 * 1000000;  // no failure for a day: blocks start over
    size_t keys = 100000;
};

class LoginLimiter {
public:
    explicit LoginLimiter(LoginLimits limits = {}) : limits(limits) {}

    // Microseconds the key must still wait; 0 when it may try now.
    int64_t Wait(const std::string& key, int64_t now);
    void Failed(const std::string& key, int64_t now);
    // A right password: the key's failures are forgotten.
    void Succeeded(const std::string& key);
    size_t Size();

    // The part of a client address that one client owns: an IPv4 address, or the /64 network of
    // an IPv6 one (a single host is handed a whole /64).
    static std::string AddressKey(const std::string& peer);

private:
    struct Entry {
        int64_t windowStart = 0;
        int failures = 0;
        int blocks = 0;
        int64_t blockedUntil = 0;
        int64_t lastFailure = 0;
        std::list<std::string>::iterator age;
    };

    LoginLimits limits;
    std::mutex mutex;
    std::unordered_map<std::string, Entry> entries;
    std::list<std::string> byAge;  // most recently failed first
};

}  // namespace server
