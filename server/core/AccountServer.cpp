#include "AccountServer.h"

#include <httplib.h>

#include <stdexcept>
#include <thread>

namespace server {

namespace {
// What a client put in its request line reaches the log cut short and with control characters
// replaced, so that it cannot forge log lines.
std::string Printable(const std::string& text) {
    std::string out = text.substr(0, 200);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}
}  // namespace

AccountServer::AccountServer(AccountService& service, const ListenOptions& options, LogSink log)
    : service(service), options(options), log(std::move(log)) {
    http = std::make_unique<httplib::SSLServer>(options.certFile.c_str(), options.keyFile.c_str());
    if (!http->is_valid())
        throw std::runtime_error("Cannot load the certificate " + options.certFile + " and key " +
                                 options.keyFile);
    int threads = options.threads < 1 ? 1 : options.threads;
    http->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http->set_payload_max_length(AccountService::kMaxBody);
    http->set_keep_alive_max_count(10000);
    http->set_keep_alive_timeout(5);
    http->set_read_timeout(10);
    http->set_write_timeout(10);
    http->set_tcp_nodelay(true);

    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        HttpRequest request;
        request.method = req.method;
        request.path = req.path;
        size_t q = req.target.find('?');
        if (q != std::string::npos) request.query = req.target.substr(q + 1);
        request.contentType = req.get_header_value("Content-Type");
        request.hasAuthorization = req.has_header("Authorization");
        request.authorization = req.get_header_value("Authorization");
        request.hasIdempotencyKey = req.has_header("Idempotency-Key");
        request.idempotencyKey = req.get_header_value("Idempotency-Key");
        request.peerAddress = req.remote_addr;
        request.body = req.body;
        HttpReply reply = this->service.Handle(request);
        res.status = reply.status;
        if (reply.retryAfter > 0) res.set_header("Retry-After", std::to_string(reply.retryAfter));
        if (!reply.body.empty() || !reply.contentType.empty())
            res.set_content(reply.body, reply.contentType.c_str());
    };
    const char* everything = R"(/.*)";
    http->Get(everything, handle);
    http->Post(everything, handle);
    http->Put(everything, handle);
    http->Delete(everything, handle);
    http->Patch(everything, handle);
    http->Options(everything, handle);

    // Refusals made by the HTTP layer itself (a body past the limit, a broken request line)
    // get a sentence too.
    httplib::Server::HandlerWithResponse fillIn = [](const httplib::Request&,
                                                     httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        res.set_content(res.status == 413 ? "The body is too large" : "The request is malformed",
                        "text/plain; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
    };
    http->set_error_handler(fillIn);
    http->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        std::string line =
            Printable(req.method) + " " + Printable(req.path) + " " + std::to_string(res.status);
        if (res.status >= 400) line += " " + res.body.substr(0, 200);
        if (this->log) this->log(line);
    });
}

AccountServer::~AccountServer() {
    Stop();
}

bool AccountServer::Bind() {
    if (options.port == 0) {
        port = http->bind_to_any_port(options.host);
        if (port > 0) return true;
    } else if (http->bind_to_port(options.host, options.port)) {
        port = options.port;
        return true;
    }
    if (log) log("Cannot listen on " + options.host + ":" + std::to_string(options.port));
    return false;
}

void AccountServer::Run() {
    running = 1;
    if (!stopRequested) http->listen_after_bind();
    running = 2;
}

// The HTTP layer ignores a stop that comes before its loop has started, so a stop that races
// with Run() waits until the loop runs (or Run() has given up) and then ends it.
void AccountServer::Stop() {
    stopRequested = true;
    while (running == 1 && !http->is_running()) std::this_thread::yield();
    http->stop();
}

}  // namespace server
