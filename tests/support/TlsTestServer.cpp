#include "TlsTestServer.h"

#include <strings.h>

#include <chrono>
#include <cstdio>

std::string TlsTestServer::Seen::Header(const std::string& name) const {
    for (const auto& [n, v] : headers)
        if (strcasecmp(n.c_str(), name.c_str()) == 0) return v;
    return {};
}

bool TlsTestServer::Seen::HasHeader(const std::string& name) const {
    for (const auto& h : headers)
        if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return true;
    return false;
}

TlsTestServer::TlsTestServer() {
    if (certificates.ok())
        server = std::make_unique<httplib::SSLServer>(certificates.certFile.c_str(),
                                                      certificates.keyFile.c_str());
    if (!server) return;
    // Headers and body go out in separate writes; without this each reply waits out a delayed
    // acknowledgement (some 40 ms).
    server->set_tcp_nodelay(true);
    // Each request is noted before its reply goes out: a logger would note it only after, so a
    // test that has its reply could still miss it here.
    server->set_post_routing_handler([this](const httplib::Request& req, httplib::Response&) {
        Seen s;
        s.method = req.method;
        s.target = req.target;
        for (const auto& h : req.headers) s.headers.emplace_back(h.first, h.second);
        s.body = req.body;
        std::lock_guard lock(mutex);
        seen.push_back(std::move(s));
    });
}

TlsTestServer::~TlsTestServer() {
    Release();
    if (server) server->stop();
    if (thread.joinable()) thread.join();
}

bool TlsTestServer::Start() {
    if (!server || !server->is_valid()) {
        std::fprintf(stderr, "TlsTestServer: the test certificates could not be made\n");
        return false;
    }
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) {
        std::fprintf(stderr, "TlsTestServer: no port to listen on\n");
        return false;
    }
    thread = std::thread([this] { server->listen_after_bind(); });
    for (int i = 0; i < 500 && !server->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return server->is_running();
}

std::vector<TlsTestServer::Seen> TlsTestServer::Requests() const {
    std::lock_guard lock(mutex);
    return seen;
}

void TlsTestServer::Hold() {
    std::unique_lock lock(mutex);
    released.wait(lock, [this] { return releasing; });
}

void TlsTestServer::Release() {
    {
        std::lock_guard lock(mutex);
        releasing = true;
    }
    released.notify_all();
}
