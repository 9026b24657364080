#include "AccountServer.h"

#include <arpa/inet.h>
#include <gnutls/gnutls.h>
#include <microhttpd.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "RequestDeadlines.h"
#include "WebFiles.h"
#include "WorkQueue.h"

namespace server {

namespace {

// TLS 1.2 and 1.3 only, with ephemeral elliptic-curve key exchange and AEAD ciphers, for RSA and
// ECDSA certificates alike; the server's order wins.
constexpr const char* kPriorities =
    "SECURE256:+SECURE128:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2:-CIPHER-ALL:+AES-256-GCM:"
    "+AES-128-GCM:+CHACHA20-POLY1305:-KX-ALL:+ECDHE-RSA:+ECDHE-ECDSA:%SERVER_PRECEDENCE";

// A connection's whole memory: the request line, every header and the read and write buffers.
// A request whose header does not fit is refused with 431 before anything else happens.
constexpr size_t kConnectionMemory = 32 * 1024;
// A body past the limit is read and dropped up to this size before its 413 goes out.
constexpr uint64_t kMaxDropped = 16u << 20;
constexpr unsigned kListenBacklog = 1024;
// Threads that only move bytes through epoll and make TLS handshakes; the workers do the rest.
// More than one, so that a flood of handshakes on one leaves the others free.
constexpr unsigned kMaxIoThreads = 4;
constexpr size_t kQueuedPerWorker = 16;
// Password hashing is the costly part of a login: never more of it at once than this.
constexpr int kMaxHashingWorkers = 8;
// The library's own messages (a broken handshake, a header too large) are capped, so a client
// cannot fill the log with them.
constexpr int kLibraryLinesPerMinute = 30;

// How long a stop waits for the answers already made to reach their clients.
constexpr std::chrono::seconds kAnswerGrace{5};

constexpr const char* kText = "text/plain; charset=utf-8";

// What a client put in its request line reaches the log cut short and with control characters
// replaced, so that it cannot forge log lines.
std::string Printable(const std::string& text) {
    std::string out = text.substr(0, 200);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

std::string ReadPem(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    if (!f || s.str().empty()) throw std::runtime_error("Cannot read " + path);
    return s.str();
}

// Loads the pair the way the TLS layer will, so that a bad file is a clear start-up error rather
// than a server that cannot start for a reason it does not say.
void CheckCredentials(const ListenOptions& o, const std::string& cert, const std::string& key) {
    gnutls_certificate_credentials_t creds = nullptr;
    gnutls_certificate_allocate_credentials(&creds);
    gnutls_datum_t c{reinterpret_cast<unsigned char*>(const_cast<char*>(cert.data())),
                     static_cast<unsigned>(cert.size())};
    gnutls_datum_t k{reinterpret_cast<unsigned char*>(const_cast<char*>(key.data())),
                     static_cast<unsigned>(key.size())};
    int r = gnutls_certificate_set_x509_key_mem(creds, &c, &k, GNUTLS_X509_FMT_PEM);
    gnutls_certificate_free_credentials(creds);
    if (r < 0)
        throw std::runtime_error("Cannot load the certificate " + o.certFile + " and key " +
                                 o.keyFile + ": " + gnutls_strerror(r));
}

std::string Header(MHD_Connection* c, const char* name) {
    const char* v = MHD_lookup_connection_value(c, MHD_HEADER_KIND, name);
    return v ? v : "";
}

bool HasHeader(MHD_Connection* c, const char* name) {
    return MHD_lookup_connection_value(c, MHD_HEADER_KIND, name) != nullptr;
}

std::string PeerAddress(MHD_Connection* c) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
    if (!info || !info->client_addr) return "";
    char text[INET6_ADDRSTRLEN] = "";
    const sockaddr* a = info->client_addr;
    if (a->sa_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, text, sizeof text);
    else if (a->sa_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, text,
                  sizeof text);
    return text;
}

RequestDeadlines::Connection* Tracked(MHD_Connection* c) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<RequestDeadlines::Connection*>(info->socket_context) : nullptr;
}

bool HashesPassword(const std::string& path) {
    return path == "/api/tallyvest/login" || path == "/api/tallyvest/register";
}

bool IsApi(const std::string& path) {
    return path.rfind("/api/", 0) == 0 || path == "/api";
}

}  // namespace

struct AccountServer::Exchange {
    std::string target;  // the request line's target, query still encoded
    HttpRequest request;
    bool started = false;
    bool dispatched = false;  // handed to a worker: counted in `answering` until it is sent
    bool dropping = false;  // the body is past the limit: read and thrown away
    uint64_t received = 0;
    std::optional<HttpReply> reply;  // set by the worker that answered it
};

// The library's callbacks, with the server as their closure.
struct AccountServer::Glue {
    static void* Begin(void*, const char* uri, MHD_Connection*) {
        auto* e = new Exchange;
        e->target = uri ? uri : "";
        return e;
    }

    static void Completed(void* cls, MHD_Connection* c, void** ctx, MHD_RequestTerminationCode) {
        auto* e = static_cast<Exchange*>(*ctx);
        if (e && e->dispatched) static_cast<AccountServer*>(cls)->answering--;
        delete e;
        *ctx = nullptr;
        if (auto* t = Tracked(c)) RequestDeadlines::NextRequest(t);
    }

    static void Connection(void* cls, MHD_Connection* c, void** socketContext,
                           MHD_ConnectionNotificationCode code) {
        auto* self = static_cast<AccountServer*>(cls);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            const MHD_ConnectionInfo* info =
                MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
            *socketContext = self->deadlines->Open(info ? info->connect_fd : -1);
        } else if (*socketContext) {
            self->deadlines->Close(static_cast<RequestDeadlines::Connection*>(*socketContext));
            *socketContext = nullptr;
        }
    }

    static void LibraryLog(void* cls, const char* format, va_list args) {
        auto* self = static_cast<AccountServer*>(cls);
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        std::string line = text;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        std::string dropped;
        {
            std::lock_guard lock(self->libraryLogMutex);
            auto now = std::chrono::steady_clock::now();
            if (now - self->libraryLogWindow > std::chrono::minutes(1)) {
                if (self->libraryDropped)
                    dropped = std::to_string(self->libraryDropped) +
                              " more messages of the HTTP layer were left out";
                self->libraryLogWindow = now;
                self->libraryLines = 0;
                self->libraryDropped = 0;
            }
            if (++self->libraryLines > kLibraryLinesPerMinute) {
                ++self->libraryDropped;
                line.clear();
            }
        }
        if (!dropped.empty()) self->Log(dropped);
        if (!line.empty()) self->Log("http: " + Printable(line));
    }

    static MHD_Result Send(AccountServer* self, MHD_Connection* c, const Exchange& e, int status,
                           std::string_view body, const std::string& type,
                           const std::vector<std::pair<std::string, std::string>>& headers,
                           MHD_ResponseMemoryMode memory) {
        if (auto* t = Tracked(c)) RequestDeadlines::Answering(t);
        MHD_Response* r =
            MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), memory);
        if (!r) return MHD_NO;
        if (!type.empty()) MHD_add_response_header(r, "Content-Type", type.c_str());
        for (const auto& [name, value] : headers)
            MHD_add_response_header(r, name.c_str(), value.c_str());
        MHD_add_response_header(r, "X-Content-Type-Options", "nosniff");
        MHD_add_response_header(r, "Referrer-Policy", "no-referrer");
        MHD_Result queued = MHD_queue_response(c, static_cast<unsigned>(status), r);
        MHD_destroy_response(r);

        std::string line = Printable(e.request.method) + " " + Printable(e.request.path) + " " +
                           std::to_string(status);
        if (status >= 400) line += " " + Printable(std::string(body.substr(0, 200)));
        self->Log(line);
        return queued;
    }

    static MHD_Result Reply(AccountServer* self, MHD_Connection* c, const Exchange& e,
                            const HttpReply& reply) {
        std::vector<std::pair<std::string, std::string>> headers;
        if (reply.retryAfter > 0)
            headers.emplace_back("Retry-After", std::to_string(reply.retryAfter));
        return Send(self, c, e, reply.status, reply.body, reply.contentType, headers,
                    MHD_RESPMEM_MUST_COPY);
    }

    static MHD_Result Refuse(AccountServer* self, MHD_Connection* c, const Exchange& e, int status,
                             const std::string& why) {
        return Reply(self, c, e, HttpReply{status, kText, why, 0});
    }

    // What can be judged from the header alone, before any of the body is read.
    static std::optional<MHD_Result> Screen(AccountServer* self, MHD_Connection* c, Exchange& e) {
        // Inflating a body is how a small request becomes a large one: none is taken.
        if (HasHeader(c, "Content-Encoding"))
            return Refuse(self, c, e, 415, "A request body must not be compressed");
        std::string transfer = Header(c, "Transfer-Encoding");
        if (HasHeader(c, "Transfer-Encoding") && strcasecmp(transfer.c_str(), "chunked") != 0)
            return Refuse(self, c, e, 501, "The only transfer coding taken is chunked");
        // The library has checked that a length is plain digits. A client that waits for
        // "100 Continue" or announces more than is worth reading hears the refusal at once;
        // others write their body before they read, and are answered once it is read and
        // dropped (an answer sent before that would be lost in the connection's reset).
        std::string length = Header(c, "Content-Length");
        uint64_t announced = length.size() > 12 ? UINT64_MAX
                             : length.empty()   ? 0
                                                : std::strtoull(length.c_str(), nullptr, 10);
        if (announced > AccountService::kMaxBody) {
            if (announced > kMaxDropped || HasHeader(c, "Expect"))
                return Refuse(self, c, e, 413, "The body is too large");
            e.dropping = true;
        }
        if (self->web && !IsApi(e.request.path)) {
            WebReply w = self->web->Serve(e.request.method, e.request.path,
                                          Header(c, "Accept-Encoding"), Header(c, "If-None-Match"));
            std::string type;
            std::vector<std::pair<std::string, std::string>> headers;
            for (auto& [name, value] : w.headers) {
                if (name == "Content-Type")
                    type = value;
                else
                    headers.emplace_back(name, value);
            }
            if (w.status >= 400) type = kText;
            return Send(self, c, e, w.status, w.body, type, headers, MHD_RESPMEM_PERSISTENT);
        }
        return std::nullopt;
    }

    static MHD_Result Access(void* cls, MHD_Connection* c, const char* url, const char* method,
                             const char*, const char* data, size_t* size, void** ctx) {
        auto* self = static_cast<AccountServer*>(cls);
        auto* e = static_cast<Exchange*>(*ctx);
        if (!e) *ctx = e = new Exchange;
        if (e->reply) return Reply(self, c, *e, *e->reply);

        if (!e->started) {
            e->started = true;
            HttpRequest& r = e->request;
            r.method = method ? method : "";
            r.path = url ? url : "";
            size_t q = e->target.find('?');
            if (q != std::string::npos) r.query = e->target.substr(q + 1);
            r.contentType = Header(c, "Content-Type");
            r.hasAuthorization = HasHeader(c, "Authorization");
            r.authorization = Header(c, "Authorization");
            r.hasIdempotencyKey = HasHeader(c, "Idempotency-Key");
            r.idempotencyKey = Header(c, "Idempotency-Key");
            r.peerAddress = PeerAddress(c);
            if (auto screened = Screen(self, c, *e)) return *screened;
            return MHD_YES;
        }
        if (*size) {
            e->received += *size;
            if (e->received > AccountService::kMaxBody) {
                e->dropping = true;
                e->request.body.clear();
                e->request.body.shrink_to_fit();
            }
            // A chunked body past everything worth reading ends the connection unanswered.
            if (e->received > kMaxDropped) {
                self->Log(Printable(e->request.method) + " " + Printable(e->request.path) +
                          " 413 The body is too large (connection closed)");
                return MHD_NO;
            }
            if (!e->dropping) e->request.body.append(data, *size);
            *size = 0;
            return MHD_YES;
        }
        if (e->dropping) return Refuse(self, c, *e, 413, "The body is too large");

        if (auto* t = Tracked(c)) RequestDeadlines::Answering(t);
        WorkQueue& lane = HashesPassword(e->request.path) ? *self->hashing : *self->general;
        e->dispatched = true;
        self->answering++;
        MHD_suspend_connection(c);
        bool taken = lane.Post([self, c, e] {
            try {
                e->reply = self->service.Handle(e->request);
            } catch (const std::exception&) {
                e->reply = HttpReply{503, kText, "The server could not finish the request", 1};
            }
            MHD_resume_connection(c);
        });
        if (!taken) {
            e->reply = HttpReply{503, kText, "The server is busy; try again in a moment", 1};
            MHD_resume_connection(c);
        }
        return MHD_YES;
    }
};

AccountServer::AccountServer(AccountService& service, const ListenOptions& options, LogSink log)
    : service(service), options(options), log(std::move(log)) {
    certPem = ReadPem(options.certFile);
    keyPem = ReadPem(options.keyFile);
    CheckCredentials(options, certPem, keyPem);
    if (!options.webDir.empty()) web = std::make_unique<WebFiles>(options.webDir);
    int threads = std::clamp(options.threads, 1, ListenOptions::kMaxThreads);
    int hashers = std::min(threads, kMaxHashingWorkers);
    general = std::make_unique<WorkQueue>(threads, threads * kQueuedPerWorker);
    hashing = std::make_unique<WorkQueue>(hashers, hashers * kQueuedPerWorker);
    deadlines = std::make_unique<RequestDeadlines>(options.requestDeadline, [this](int closed) {
        Log("closed " + std::to_string(closed) +
            " connections that did not send their request in time");
    });
}

AccountServer::~AccountServer() {
    Stop();
    Shutdown();
}

void AccountServer::Log(const std::string& line) {
    if (log) log(line);
}

bool AccountServer::Bind() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    std::string service = std::to_string(options.port);
    if (getaddrinfo(options.host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        Log("Cannot listen on " + options.host + ":" + service + ": no such address");
        return false;
    }
    sockaddr_storage address{};
    std::memcpy(&address, found->ai_addr, found->ai_addrlen);
    bool six = found->ai_family == AF_INET6;
    // "::" means every interface, IPv4 ones included, as it does for most servers.
    bool anyAddress =
        six && IN6_IS_ADDR_UNSPECIFIED(&reinterpret_cast<sockaddr_in6*>(&address)->sin6_addr);
    freeaddrinfo(found);

    unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_EPOLL | MHD_USE_TLS |
                     MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG |
                     (anyAddress ? MHD_USE_DUAL_STACK
                      : six      ? MHD_USE_IPv6
                                 : 0);
    const unsigned ioThreads =
        std::clamp(std::thread::hardware_concurrency(), 1u, kMaxIoThreads);
    const unsigned connections = static_cast<unsigned>(std::max(1, options.maxConnections));
    const unsigned perAddress = static_cast<unsigned>(std::max(1, options.maxPerAddress));
    const unsigned idle = static_cast<unsigned>(std::max(1, options.idleSeconds));
    // clang-format off
    daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &Glue::Access, this,
        // First, so that even the library's checks of the options below reach our log.
        MHD_OPTION_EXTERNAL_LOGGER, &Glue::LibraryLog, this,
        MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&address),
        MHD_OPTION_THREAD_POOL_SIZE, ioThreads,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, kConnectionMemory,
        MHD_OPTION_CONNECTION_LIMIT, connections,
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, perAddress,
        MHD_OPTION_CONNECTION_TIMEOUT, idle,
        MHD_OPTION_LISTEN_BACKLOG_SIZE, kListenBacklog,
        MHD_OPTION_HTTPS_MEM_KEY, keyPem.c_str(),
        MHD_OPTION_HTTPS_MEM_CERT, certPem.c_str(),
        MHD_OPTION_HTTPS_PRIORITIES, kPriorities,
        MHD_OPTION_URI_LOG_CALLBACK, &Glue::Begin, this,
        MHD_OPTION_NOTIFY_COMPLETED, &Glue::Completed, this,
        MHD_OPTION_NOTIFY_CONNECTION, &Glue::Connection, this,
        MHD_OPTION_END);
    // clang-format on
    if (!daemon) {
        Log("Cannot listen on " + options.host + ":" + service);
        return false;
    }
    const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT);
    port = info ? info->port : options.port;
    return true;
}

void AccountServer::Run() {
    {
        std::unique_lock lock(stopMutex);
        stopWake.wait(lock, [this] { return stopRequested; });
    }
    Shutdown();
}

void AccountServer::Stop() {
    {
        std::lock_guard lock(stopMutex);
        stopRequested = true;
    }
    stopWake.notify_all();
}

// The workers finish what they hold first: each resumes its connection, and the library must
// have no connection left waiting on a worker when it closes them all. Then the answers they
// made go out (a client that is told nothing would send the request again), for a few seconds
// at most.
void AccountServer::Shutdown() {
    std::lock_guard lock(stopMutex);
    if (shutDown) return;
    shutDown = true;
    // Quiescing hands the listening socket over to us.
    int listening = daemon ? MHD_quiesce_daemon(daemon) : -1;
    general->Stop();
    hashing->Stop();
    auto giveUp = std::chrono::steady_clock::now() + kAnswerGrace;
    while (answering > 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (daemon) MHD_stop_daemon(daemon);
    daemon = nullptr;
    if (listening >= 0) ::close(listening);
}

}  // namespace server
