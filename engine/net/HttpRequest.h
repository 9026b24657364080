#pragma once
// Plain data of one request and its outcome.
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    // Sent in this order. An empty value is sent as an empty header, not left out.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The names of the form fields in `body`, for the request log (never their values).
    std::vector<std::string> fieldNames;
};

struct HttpResult {
    bool done = false;
    // The HTTP status; 0 when the server was never heard from.
    long status = 0;
    std::string body;
    // Why the transport failed (no connection, name lookup, TLS, a time limit); empty when the
    // server answered, whatever its status.
    std::string error;
};

// One line of the request log: what went where and how it ended. Holds no header value and no
// field value, so it may be shown or written anywhere.
struct HttpRecord {
    std::string method;
    std::string url;  // without any user name or password
    std::vector<std::string> fieldNames;
    bool done = false;
    long status = 0;
    std::string error;
};

}  // namespace engine
