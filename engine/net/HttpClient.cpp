// The client's bookkeeping, the same in every build: the steps waiting for their requests, the
// request log, and the hand-over of finished requests on the main thread once per frame. The
// transport underneath carries the requests.
#include "net/HttpClient.h"

#include <exception>
#include <unordered_map>
#include <vector>

#include "core/Log.h"
#include "net/internal/HttpTransport.h"

namespace engine {

namespace {
constexpr std::size_t kMaxRecords = 500;

bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n", 0, 2) != std::string::npos || s.find('\0') != std::string::npos;
}

// Why a request cannot be sent as it stands, or empty when it can.
std::string Malformed(const HttpRequest& request) {
    if (HasLineBreak(request.url) || HasLineBreak(request.method))
        return "The request's address is not a single line";
    for (const auto& [name, value] : request.headers)
        // A line break in a value (a token from a reply) would start a header of its own.
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) ||
            name.find_first_of(":; ") != std::string::npos)
            return "The request's header " + name + " is not a single line";
    return {};
}

// The URL as the log shows it: any "user:password@" in front of the host is dropped.
std::string WithoutCredentials(const std::string& url) {
    std::size_t scheme = url.find("://");
    std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    std::size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos) end = url.size();
    std::size_t at = url.rfind('@', end - 1);
    if (at == std::string::npos || at < start || end == start) return url;
    return url.substr(0, start) + url.substr(at + 1);
}

struct Pending {
    HttpClient::ReplyStep onReply;
    HttpClient::FailureStep onFailure;
    std::shared_ptr<HttpResult> result;  // set for a plain request
    uint64_t record = 0;
};
}  // namespace

struct HttpClient::Impl {
    HttpConfig config;
    uint64_t nextId = 1;
    std::unordered_map<uint64_t, Pending> pending;
    std::deque<HttpRecord> records;
    uint64_t nextRecord = 0;  // serial number of the next record; the front is nextRecord - size
    // Ended and not yet handed over: refused here, or collected from the transport.
    std::vector<HttpFinished> finished;
    // Last, so it goes first: nothing in flight outlives the steps it would reach.
    HttpTransport transport;

    HttpRecord* Record(uint64_t serial) {
        uint64_t front = nextRecord - records.size();
        return serial >= front && serial < nextRecord ? &records[serial - front] : nullptr;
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
        if (std::string why = Malformed(request); !why.empty()) {
            finished.push_back({id, 0, {}, why});
            return;
        }
        transport.Start(id, std::move(request), config);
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
    if (impl->pending.empty()) return;  // the common frame: nothing sent, nothing to look at
    impl->transport.Collect(impl->finished);
    if (impl->finished.empty()) return;
    std::vector<HttpFinished> done;
    done.swap(impl->finished);
    for (HttpFinished& f : done) {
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
        // A step may start further requests; nothing here is held across the call.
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

bool HttpClient::AwaitFinished(double maxSeconds) {
    if (!impl->finished.empty() || impl->pending.empty()) return true;
    return impl->transport.AwaitFinished(maxSeconds);
}

const std::deque<HttpRecord>& HttpClient::Records() const {
    return impl->records;
}

}  // namespace engine
