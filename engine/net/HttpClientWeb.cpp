// The browser's HTTP client: requests go out through the browser's fetch (emscripten_fetch, which
// never blocks the page), and finish in the browser's event loop between frames. Poll hands them
// to their steps in the next frame, as the desktop client's worker does. The time limits are
// kept here: the browser has no limit of its own for reaching a server, so a request that has
// heard nothing by the connect limit, or has not ended by the request limit, is cancelled.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <unordered_map>
#include <vector>

#include "core/Log.h"
#include "net/HttpClient.h"

namespace engine {

namespace {
constexpr std::size_t kMaxReply = 4u << 20;
constexpr std::size_t kMaxRecords = 500;

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", s);
    return text;
}

bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n", 0, 2) != std::string::npos || s.find('\0') != std::string::npos;
}

std::string WithoutCredentials(const std::string& url) {
    std::size_t scheme = url.find("://");
    std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    std::size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos) end = url.size();
    std::size_t at = url.rfind('@', end - 1);
    if (at == std::string::npos || at < start || end == start) return url;
    return url.substr(0, start) + url.substr(at + 1);
}

// The origin ("https://host:port") of an address as the browser reads it, relative to the page;
// empty when it is no address.
// clang-format off
EM_JS(char*, OriginOf, (const char* text), {
    let out = "";
    try { out = new URL(UTF8ToString(text), location.href).origin; } catch (e) {}
    if (out === "null") out = "";
    const n = lengthBytesUTF8(out) + 1;
    const p = _malloc(n);
    stringToUTF8(out, p, n);
    return p;
});
EM_JS(char*, PageOrigin, (), {
    const out = location.origin;
    const n = lengthBytesUTF8(out) + 1;
    const p = _malloc(n);
    stringToUTF8(out, p, n);
    return p;
});
// clang-format on

std::string TakeString(char* raw) {
    std::string s = raw ? raw : "";
    std::free(raw);
    return s;
}

struct Finished {
    uint64_t id = 0;
    long status = 0;
    std::string body;
    std::string error;
};

// One request in the browser's hands. The fetch reads its method, address, headers and body
// from here until it ends.
struct Flight {
    uint64_t id = 0;
    HttpRequest request;
    HttpConfig config;
    std::vector<std::string> headerText;
    std::vector<const char*> headerList;
    emscripten_fetch_t* fetch = nullptr;
    double startedMs = 0;
    bool heard = false;  // the server's status line has arrived
};

struct Pending {
    HttpClient::ReplyStep onReply;
    HttpClient::FailureStep onFailure;
    std::shared_ptr<HttpResult> result;
    uint64_t record = 0;
};
}  // namespace

struct HttpClient::Impl {
    HttpConfig config;
    uint64_t nextId = 1;
    std::unordered_map<uint64_t, Pending> pending;
    std::unordered_map<uint64_t, std::unique_ptr<Flight>> flights;
    std::vector<Finished> finished;
    std::deque<HttpRecord> records;
    uint64_t nextRecord = 0;

    // The fetch callbacks find their client through this table, so a client destroyed with
    // requests still out is never reached by them.
    static std::unordered_map<uint64_t, Impl*>& Owners() {
        static std::unordered_map<uint64_t, Impl*> owners;
        return owners;
    }

    ~Impl() {
        for (auto& [id, f] : flights) {
            Owners().erase(id);
            if (f->fetch) emscripten_fetch_close(f->fetch);  // cancels it
        }
    }

    static Impl* OwnerOf(emscripten_fetch_t* fetch, Flight** flight) {
        auto id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(fetch->userData));
        auto owner = Owners().find(id);
        if (owner == Owners().end()) return nullptr;
        auto f = owner->second->flights.find(id);
        if (f == owner->second->flights.end()) return nullptr;
        *flight = f->second.get();
        return owner->second;
    }

    static void OnDone(emscripten_fetch_t* fetch) {
        Flight* f = nullptr;
        Impl* impl = OwnerOf(fetch, &f);
        if (!impl) {
            emscripten_fetch_close(fetch);
            return;
        }
        Finished done;
        done.id = f->id;
        done.status = fetch->status;
        if (done.status == 0) {
            // The browser tells a page nothing more about a failed connection than that it failed.
            done.error = "The server could not be reached";
        } else if (static_cast<std::size_t>(fetch->numBytes) > kMaxReply) {
            done.error = "The server's reply is too large";
            done.status = 0;
        } else if (fetch->data) {
            done.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        }
        f->fetch = nullptr;
        impl->End(std::move(done));
        emscripten_fetch_close(fetch);
    }

    static void OnReadyState(emscripten_fetch_t* fetch) {
        Flight* f = nullptr;
        if (OwnerOf(fetch, &f) && fetch->readyState >= 2) f->heard = true;
    }

    void End(Finished done) {
        Owners().erase(done.id);
        flights.erase(done.id);
        finished.push_back(std::move(done));
    }

    // Cancels requests past their time limits, with the desktop client's messages.
    void CheckClocks() {
        double now = emscripten_get_now();
        std::vector<Finished> late;
        for (auto& [id, f] : flights) {
            double seconds = (now - f->startedMs) / 1000;
            const HttpConfig& c = f->config;
            double reach = std::min(c.connectTimeout, c.requestTimeout);
            if (!f->heard && seconds >= reach)
                late.push_back({id, 0, {}, "The server could not be reached within " + Seconds(reach) + " s"});
            else if (seconds >= c.requestTimeout)
                late.push_back({id, 0, {}, "The server did not answer within " + Seconds(c.requestTimeout) + " s"});
        }
        for (Finished& done : late) {
            auto it = flights.find(done.id);
            emscripten_fetch_t* fetch = it->second->fetch;
            End(std::move(done));
            if (fetch) emscripten_fetch_close(fetch);
        }
    }

    HttpRecord* Record(uint64_t serial) {
        uint64_t front = nextRecord - records.size();
        return serial >= front && serial < nextRecord ? &records[serial - front] : nullptr;
    }

    // Why the page may not send this request, or empty when it may: only to the page's own origin
    // or the one the server address setting names.
    std::string Refusal(const HttpRequest& request) const {
        if (HasLineBreak(request.url) || HasLineBreak(request.method))
            return "The request's address is not a single line";
        for (const auto& [name, value] : request.headers)
            if (name.empty() || HasLineBreak(name) || HasLineBreak(value) ||
                name.find_first_of(":; ") != std::string::npos)
                return "The request's header " + name + " is not a single line";
        std::string origin = TakeString(OriginOf(request.url.c_str()));
        if (origin.empty() || (origin.rfind("https:", 0) != 0 && origin.rfind("http:", 0) != 0))
            return "The request's address is not an http or https address";
        std::string page = TakeString(PageOrigin());
        std::string server =
            config.serverUrl.empty() ? std::string() : TakeString(OriginOf(config.serverUrl.c_str()));
        if (origin != page && origin != server)
            return "The request to " + origin + " was refused: the page reaches only " + page +
                   (server.empty() || server == page ? std::string() : " and " + server);
        return {};
    }

    void Submit(HttpRequest request, Pending p) {
        HttpRecord record;
        record.method = request.method;
        record.url = WithoutCredentials(request.url);
        record.fieldNames = request.fieldNames;
        records.push_back(std::move(record));
        if (records.size() > kMaxRecords) records.pop_front();
        p.record = nextRecord++;
        uint64_t id = nextId++;
        pending.emplace(id, std::move(p));
        if (std::string why = Refusal(request); !why.empty()) {
            finished.push_back({id, 0, {}, why});
            return;
        }
        auto f = std::make_unique<Flight>();
        f->id = id;
        f->request = std::move(request);
        f->config = config;
        for (const auto& [name, value] : f->request.headers) {
            f->headerText.push_back(name);
            f->headerText.push_back(value);
        }
        for (const std::string& s : f->headerText) f->headerList.push_back(s.c_str());
        f->headerList.push_back(nullptr);

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strncpy(attr.requestMethod, f->request.method.c_str(), sizeof attr.requestMethod - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
        attr.onsuccess = &Impl::OnDone;
        attr.onerror = &Impl::OnDone;
        attr.onreadystatechange = &Impl::OnReadyState;
        attr.requestHeaders = f->headerList.data();
        if (f->request.method != "GET" && f->request.method != "HEAD") {
            attr.requestData = f->request.body.data();
            attr.requestDataSize = f->request.body.size();
        }
        attr.userData = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
        f->startedMs = emscripten_get_now();
        Flight* flight = f.get();
        flights.emplace(id, std::move(f));
        Owners()[id] = this;
        flight->fetch = emscripten_fetch(&attr, flight->request.url.c_str());
        if (!flight->fetch) End({id, 0, {}, "The network library could not start a request"});
    }
};

HttpClient::HttpClient(HttpConfig config) : impl(std::make_unique<Impl>()) {
    impl->config = std::move(config);
}

HttpClient::~HttpClient() = default;

void HttpClient::Configure(const HttpConfig& config) {
    impl->config = config;
}

const HttpConfig& HttpClient::Config() const {
    return impl->config;
}

void HttpClient::Send(HttpRequest request, ReplyStep onReply, FailureStep onFailure) {
    impl->Submit(std::move(request), {std::move(onReply), std::move(onFailure), nullptr, 0});
}

HttpOperation HttpClient::Start(HttpRequest request) {
    auto result = std::make_shared<HttpResult>();
    impl->Submit(std::move(request), {nullptr, nullptr, result, 0});
    return HttpOperation(result);
}

void HttpClient::Poll() {
    if (impl->pending.empty()) return;
    impl->CheckClocks();
    if (impl->finished.empty()) return;
    std::vector<Finished> done;
    done.swap(impl->finished);
    for (Finished& f : done) {
        auto it = impl->pending.find(f.id);
        if (it == impl->pending.end()) continue;
        Pending p = std::move(it->second);
        impl->pending.erase(it);
        if (HttpRecord* r = impl->Record(p.record)) {
            r->done = true;
            r->status = f.status;
            r->error = f.error;
        }
        if (p.result) {
            p.result->status = f.status;
            p.result->body = std::move(f.body);
            p.result->error = std::move(f.error);
            p.result->done = true;
            continue;
        }
        try {
            if (f.error.empty() && f.status < 400) {
                if (p.onReply) p.onReply(f.body);
            } else if (p.onFailure) {
                p.onFailure(FailureMessage({true, f.status, f.body, f.error}));
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("A request's outcome step stopped by an exception: ") +
                       e.what());
        }
    }
}

std::size_t HttpClient::InFlight() const {
    return impl->pending.size();
}

// A page cannot block: the fetches finish only once control is back with the browser.
bool HttpClient::AwaitFinished(double) {
    return !impl->finished.empty() || impl->pending.empty();
}

const std::deque<HttpRecord>& HttpClient::Records() const {
    return impl->records;
}

}  // namespace engine
