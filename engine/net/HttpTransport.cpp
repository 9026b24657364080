// The desktop's transport: libcurl's multi handle on a worker thread, so connecting, TLS set-up and
// loading the CA bundle never happen inside a frame. The worker starts with the first request.
#include "net/internal/HttpTransport.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long Millis(double seconds) {
    return seconds <= 0 ? 1 : static_cast<long>(seconds * 1000 + 0.5);
}

// One request on the worker's side. Lives on the worker thread from submission to its end.
struct Transfer {
    uint64_t id = 0;
    HttpRequest request;
    HttpConfig config;
    X509_STORE* trust = nullptr;  // shared, owned by the worker; null: curl loads the files itself
    std::string defaultCaPath;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string reply;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        if (headers) curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        if (t->reply.size() + n > HttpTransport::kMaxReply) {
            t->tooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        t->reply.append(data, n);
        return n;
    }

    static CURLcode UseTrust(CURL*, void* sslContext, void* store) {
        SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), static_cast<X509_STORE*>(store));
        return CURLE_OK;
    }

    // Sets the handle up; false with the reason when the library cannot.
    bool Prepare(std::string* why) {
        easy = curl_easy_init();
        if (!easy) {
            *why = "The network library could not start a request";
            return false;
        }
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Millis(config.connectTimeout));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Millis(config.requestTimeout));
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        if (trust) {
            // The authorities were read once; every handshake shares them instead of reading
            // the bundle again.
            curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
            curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
            curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &Transfer::UseTrust);
            curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, trust);
        } else if (!config.caFile.empty()) {
            // The extra authorities come on top of the system's, which stay in their folder.
            curl_easy_setopt(easy, CURLOPT_CAINFO, config.caFile.c_str());
            if (!defaultCaPath.empty())
                curl_easy_setopt(easy, CURLOPT_CAPATH, defaultCaPath.c_str());
        }
        if (request.method == "GET") {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        } else {
            if (request.method != "POST")
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
            if (request.method == "POST" || !request.body.empty()) {
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                                 static_cast<curl_off_t>(request.body.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
            }
        }
        for (const auto& [name, value] : request.headers) {
            // "Name;" is curl's way to send a header with an empty value ("Name:" would drop it).
            std::string line = value.empty() ? name + ";" : name + ": " + value;
            headers = curl_slist_append(headers, line.c_str());
        }
        headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        return true;
    }

    HttpFinished Conclude(CURLcode code) {
        HttpFinished f;
        f.id = id;
        if (code == CURLE_OK) {
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &f.status);
            f.body = std::move(reply);
            return f;
        }
        if (tooLarge) {
            f.error = "The server's reply is too large";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            curl_off_t connected = 0;
            bool tls = request.url.rfind("https:", 0) == 0;
            curl_easy_getinfo(easy, tls ? CURLINFO_APPCONNECT_TIME_T : CURLINFO_CONNECT_TIME_T,
                              &connected);
            f.error = HttpTransport::TimeLimitMessage(connected > 0, config);
        } else {
            f.error = errorText[0] ? errorText : curl_easy_strerror(code);
        }
        return f;
    }
};

}  // namespace

struct HttpTransport::Impl {
    // Shared with the worker.
    std::mutex mutex;
    std::condition_variable finishedSignal;
    std::vector<std::unique_ptr<Transfer>> incoming;
    std::vector<HttpFinished> finished;
    bool stop = false;

    CURLM* multi = nullptr;
    std::string defaultCaFile, defaultCaPath;
    bool openssl = false;
    std::thread worker;
    // Worker only: the trusted authorities, read once per extra CA file named.
    std::unordered_map<std::string, X509_STORE*> trust;

    ~Impl() {
        if (!worker.joinable()) return;
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        curl_multi_wakeup(multi);
        worker.join();
        curl_multi_cleanup(multi);
    }

    // The worker starts with the first request, so a run that sends nothing starts no thread.
    void EnsureWorker() {
        if (worker.joinable()) return;
        GlobalInit();
        if (CURL* probe = curl_easy_init()) {
            char* path = nullptr;
            if (curl_easy_getinfo(probe, CURLINFO_CAPATH, &path) == CURLE_OK && path)
                defaultCaPath = path;
            path = nullptr;
            if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &path) == CURLE_OK && path)
                defaultCaFile = path;
            curl_easy_cleanup(probe);
        }
        // Only an OpenSSL build hands the TLS set-up an OpenSSL context to share a store with.
        const curl_version_info_data* v = curl_version_info(CURLVERSION_NOW);
        openssl = v && v->ssl_version && std::string_view(v->ssl_version).rfind("OpenSSL", 0) == 0;
        multi = curl_multi_init();
        if (multi) worker = std::thread([this] { Run(); });
    }

    void Run() {
        std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> batch;
            {
                std::lock_guard lock(mutex);
                if (stop) break;
                batch.swap(incoming);
            }
            for (auto& t : batch) {
                t->trust = Trust(t->config.caFile);
                std::string why;
                if (!t->Prepare(&why)) {
                    Deliver({t->id, 0, {}, why});
                    continue;
                }
                curl_multi_add_handle(multi, t->easy);
                CURL* easy = t->easy;
                active[easy] = std::move(t);
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                auto it = active.find(msg->easy_handle);
                if (it == active.end()) continue;
                HttpFinished f = it->second->Conclude(msg->data.result);
                curl_multi_remove_handle(multi, msg->easy_handle);
                active.erase(it);
                Deliver(std::move(f));
            }
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        for (auto& [easy, t] : active) curl_multi_remove_handle(multi, easy);
        active.clear();
        for (auto& [file, store] : trust) X509_STORE_free(store);
    }

    // The system's authorities and the extra file, read on the worker the first time they are
    // needed: reading the bundle takes tens of milliseconds, once rather than per handshake.
    X509_STORE* Trust(const std::string& caFile) {
        if (!openssl) return nullptr;
        auto it = trust.find(caFile);
        if (it != trust.end()) return it->second;
        X509_STORE* store = X509_STORE_new();
        if (store) {
            if (!defaultCaFile.empty()) X509_STORE_load_file(store, defaultCaFile.c_str());
            if (!defaultCaPath.empty()) X509_STORE_load_path(store, defaultCaPath.c_str());
            if (!caFile.empty()) X509_STORE_load_file(store, caFile.c_str());
        }
        trust.emplace(caFile, store);
        return store;
    }

    void Deliver(HttpFinished f) {
        {
            std::lock_guard lock(mutex);
            finished.push_back(std::move(f));
        }
        finishedSignal.notify_all();
    }
};

HttpTransport::HttpTransport() : impl(std::make_unique<Impl>()) {}

HttpTransport::~HttpTransport() = default;

void HttpTransport::Start(uint64_t id, HttpRequest request, const HttpConfig& config) {
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->request = std::move(request);
    t->config = config;
    impl->EnsureWorker();
    if (!impl->worker.joinable()) {
        impl->Deliver({id, 0, {}, "The network library could not start"});
        return;
    }
    t->defaultCaPath = impl->defaultCaPath;
    {
        std::lock_guard lock(impl->mutex);
        impl->incoming.push_back(std::move(t));
    }
    curl_multi_wakeup(impl->multi);
}

void HttpTransport::Collect(std::vector<HttpFinished>& out) {
    std::lock_guard lock(impl->mutex);
    for (HttpFinished& f : impl->finished) out.push_back(std::move(f));
    impl->finished.clear();
}

bool HttpTransport::AwaitFinished(double maxSeconds) {
    std::unique_lock lock(impl->mutex);
    return impl->finishedSignal.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                                         [&] { return !impl->finished.empty(); });
}

}  // namespace engine
