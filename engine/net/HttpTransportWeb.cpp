// The browser's transport: requests go out through the browser's fetch (emscripten_fetch, which
// never blocks the page), and finish in the browser's event loop between frames; the client hands
// them to their steps in the next frame, as with the desktop's worker. The time limits are kept
// here: the browser has no limit of its own for reaching a server, so a request that has heard
// nothing by the connect limit, or has not ended by the request limit, is cancelled. Only the
// page's own origin and the server address setting's are reached.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "net/internal/HttpTransport.h"

namespace engine {

namespace {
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

// One request in the browser's hands. The fetch reads its method, address, headers and body
// from here until it ends.
struct Flight {
    uint64_t id = 0;   // the client's
    uint64_t key = 0;  // the fetch's, unique in the page
    HttpRequest request;
    HttpConfig config;
    std::vector<std::string> headerText;
    std::vector<const char*> headerList;
    emscripten_fetch_t* fetch = nullptr;
    double startedMs = 0;
    bool heard = false;  // the server's status line has arrived
};

}  // namespace

struct HttpTransport::Impl {
    // Keyed by the fetch's key.
    std::unordered_map<uint64_t, std::unique_ptr<Flight>> flights;
    std::vector<HttpFinished> finished;

    // The fetch callbacks find their transport through this table, so a transport destroyed
    // with requests still out is never reached by them.
    static std::unordered_map<uint64_t, Impl*>& Owners() {
        static std::unordered_map<uint64_t, Impl*> owners;
        return owners;
    }
    static uint64_t NextKey() {
        static uint64_t next = 1;
        return next++;
    }

    ~Impl() {
        for (auto& [key, f] : flights) {
            Owners().erase(key);
            if (f->fetch) emscripten_fetch_close(f->fetch);  // cancels it
        }
    }

    static Impl* OwnerOf(emscripten_fetch_t* fetch, Flight** flight) {
        auto key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(fetch->userData));
        auto owner = Owners().find(key);
        if (owner == Owners().end()) return nullptr;
        auto f = owner->second->flights.find(key);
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
        HttpFinished done;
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
        impl->End(f->key, std::move(done));
        emscripten_fetch_close(fetch);
    }

    static void OnReadyState(emscripten_fetch_t* fetch) {
        Flight* f = nullptr;
        if (OwnerOf(fetch, &f) && fetch->readyState >= 2) f->heard = true;
    }

    void End(uint64_t key, HttpFinished done) {
        Owners().erase(key);
        flights.erase(key);
        finished.push_back(std::move(done));
    }

    // Cancels requests past their time limits, with the desktop's messages.
    void CheckClocks() {
        double now = emscripten_get_now();
        std::vector<std::pair<uint64_t, HttpFinished>> late;
        for (auto& [key, f] : flights) {
            double seconds = (now - f->startedMs) / 1000;
            const HttpConfig& c = f->config;
            if (!f->heard && seconds >= std::min(c.connectTimeout, c.requestTimeout))
                late.push_back({key, {f->id, 0, {}, TimeLimitMessage(false, c)}});
            else if (seconds >= c.requestTimeout)
                late.push_back({key, {f->id, 0, {}, TimeLimitMessage(true, c)}});
        }
        for (auto& [key, done] : late) {
            emscripten_fetch_t* fetch = flights.at(key)->fetch;
            End(key, std::move(done));
            if (fetch) emscripten_fetch_close(fetch);
        }
    }
};

namespace {
// Why the page may not send this request, or empty when it may: only to the page's own origin
// or the one the server address setting names.
std::string Refusal(const HttpRequest& request, const HttpConfig& config) {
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
}  // namespace

HttpTransport::HttpTransport() : impl(std::make_unique<Impl>()) {}

HttpTransport::~HttpTransport() = default;

void HttpTransport::Start(uint64_t id, HttpRequest request, const HttpConfig& config) {
    if (std::string why = Refusal(request, config); !why.empty()) {
        impl->finished.push_back({id, 0, {}, why});
        return;
    }
    auto f = std::make_unique<Flight>();
    f->id = id;
    f->key = Impl::NextKey();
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
    uint64_t key = f->key;
    attr.userData = reinterpret_cast<void*>(static_cast<uintptr_t>(key));
    f->startedMs = emscripten_get_now();
    Flight* flight = f.get();
    impl->flights.emplace(key, std::move(f));
    Impl::Owners()[key] = impl.get();
    flight->fetch = emscripten_fetch(&attr, flight->request.url.c_str());
    if (!flight->fetch)
        impl->End(key, {id, 0, {}, "The network library could not start a request"});
}

void HttpTransport::Collect(std::vector<HttpFinished>& out) {
    impl->CheckClocks();
    for (HttpFinished& f : impl->finished) out.push_back(std::move(f));
    impl->finished.clear();
}

// A page cannot block: the fetches finish only once control is back with the browser.
bool HttpTransport::AwaitFinished(double) {
    return !impl->finished.empty();
}

}  // namespace engine
