#include "ServerOptions.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

#include <cerrno>

namespace server {

namespace {
std::string PercentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

void ReplaceAll(std::string& text, const std::string& what) {
    if (what.empty()) return;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 3))
        text.replace(at, what.size(), "***");
}

bool Int64(const std::string& text, long long min, long long max, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end || errno || v < min || v > max) return false;
    out = v;
    return true;
}
}  // namespace

std::string MaskDatabasePassword(std::string text, const std::string& db) {
    for (const PasswordSpan& span : PasswordSpans(db)) {
        // A quoted value is masked inside its quotes: a line may quote it either way.
        std::string secret = db.substr(span.at, span.size);
        if (span.quoted) {
            secret.erase(0, 1);
            if (!secret.empty() && secret.back() == '\'') secret.pop_back();
        }
        ReplaceAll(text, secret);
        ReplaceAll(text, PercentDecoded(secret));
    }
    return text;
}

const char* ServerOptions::Usage() {
    return "usage: bricks-account-server --cert FILE --key FILE [--port N] [--host ADDR]\n"
           "           [--db FILE | --db postgresql://...] [--challenge-factor N]\n"
           "           [--challenge-offset N] [--threads N] [--hash-ops N]\n"
           "           [--hash-memory-kib N] [--hash-threads N] [--hash-queue N]\n"
           "           [--token-days N] [--port-file FILE] [--web DIR]\n"
           "           [--max-connections N] [--max-per-address N]\n"
           "       bricks-account-server --make-cert DIR\n";
}

std::optional<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& args,
                                                  std::string& error) {
    ServerOptions o;
    constexpr long long kI32Min = std::numeric_limits<int32_t>::min();
    constexpr long long kI32Max = std::numeric_limits<int32_t>::max();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            o.help = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unknown argument " + flag;
            return std::nullopt;
        }
        const std::string& value = args[++i];
        long long n = 0;
        auto number = [&](long long min, long long max) {
            if (Int64(value, min, max, n)) return true;
            error = flag + " must be a whole number from " + std::to_string(min) + " to " +
                    std::to_string(max);
            return false;
        };
        if (flag == "--port") {
            if (!number(0, 65535)) return std::nullopt;
            o.listen.port = static_cast<int>(n);
        } else if (flag == "--host") {
            o.listen.host = value;
        } else if (flag == "--cert") {
            o.listen.certFile = value;
        } else if (flag == "--key") {
            o.listen.keyFile = value;
        } else if (flag == "--db") {
            o.db = value;
        } else if (flag == "--challenge-factor") {
            if (!number(kI32Min, kI32Max)) return std::nullopt;
            o.challenge.factor = static_cast<int32_t>(n);
        } else if (flag == "--challenge-offset") {
            if (!number(kI32Min, kI32Max)) return std::nullopt;
            o.challenge.offset = static_cast<int32_t>(n);
        } else if (flag == "--threads") {
            if (!number(1, ListenOptions::kMaxThreads)) return std::nullopt;
            o.listen.threads = static_cast<int>(n);
        } else if (flag == "--max-connections") {
            if (!number(1, 1000000)) return std::nullopt;
            o.listen.maxConnections = static_cast<int>(n);
        } else if (flag == "--max-per-address") {
            if (!number(1, 1000000)) return std::nullopt;
            o.listen.maxPerAddress = static_cast<int>(n);
        } else if (flag == "--web") {
            o.listen.webDir = value;
        } else if (flag == "--hash-ops") {
            if (!number(1, 100)) return std::nullopt;
            o.hashing.ops = static_cast<unsigned long long>(n);
        } else if (flag == "--hash-memory-kib") {
            if (!number(8, 4 * 1024 * 1024)) return std::nullopt;
            o.hashing.memoryKiB = static_cast<size_t>(n);
        } else if (flag == "--hash-threads") {
            if (!number(1, 64)) return std::nullopt;
            o.hashing.threads = static_cast<int>(n);
        } else if (flag == "--hash-queue") {
            if (!number(1, 4096)) return std::nullopt;
            o.hashing.queue = static_cast<int>(n);
        } else if (flag == "--token-days") {
            if (!number(1, 3650)) return std::nullopt;
            o.tokenDays = static_cast<int>(n);
        } else if (flag == "--make-cert") {
            o.makeCertDir = value;
        } else if (flag == "--port-file") {
            o.portFile = value;
        } else {
            error = "unknown flag " + flag;
            return std::nullopt;
        }
    }
    if (!o.help && o.makeCertDir.empty() &&
        (o.listen.certFile.empty() || o.listen.keyFile.empty())) {
        error = "--cert and --key are needed (--make-cert DIR writes a pair for local play)";
        return std::nullopt;
    }
    return o;
}

}  // namespace server
