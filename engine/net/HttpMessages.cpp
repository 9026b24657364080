// What a player is told of a request that did not succeed. Plain functions of the outcome, kept
// apart from the transports so that every build of the client (desktop or browser) shares them.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "net/HttpClient.h"
#include "net/internal/HttpTransport.h"

namespace engine {

namespace {
std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}
}  // namespace

std::string HttpClient::StatusMessage(long status) {
    return "The server answered with HTTP status " + std::to_string(status);
}

std::string HttpClient::Reason(const std::string& body) {
    std::string_view line = body;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.remove_suffix(1);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    if (line.empty() || line.size() > 200) return {};
    for (unsigned char c : line)
        // A control character, or the toast's own markup, is no reason to show as it stands.
        if (c < 0x20 || c == 0x7f || c == '<' || c == '>' || c == '{' || c == '[') return {};
    return std::string(line);
}

std::string HttpClient::FailureMessage(const HttpResult& result) {
    if (!result.error.empty()) return result.error;
    std::string reason = Reason(result.body);
    if (reason.empty()) return StatusMessage(result.status);
    return reason + " (HTTP " + std::to_string(result.status) + ")";
}

std::string HttpTransport::TimeLimitMessage(bool reached, const HttpConfig& config) {
    if (reached) return "The server did not answer within " + Seconds(config.requestTimeout) + " s";
    return "The server could not be reached within " +
           Seconds(std::min(config.connectTimeout, config.requestTimeout)) + " s";
}

}  // namespace engine
