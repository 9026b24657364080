/*
 * Accepts TLS connections on a background thread and handles them one after another. Start loads
 * the certificate, listens and only then starts the thread; Serve cuts requests out of the byte
 * stream, asks the responder, records the request and sends the reply. The list of requests is
 * shared with the test's thread and guarded by the mutex.
 */
#include "TlsCaptureServer.h"

#include <netinet/in.h>
#include <openssl/ssl.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

TlsCaptureServer::TlsCaptureServer(Responder r) : responder(std::move(r)) {}

// The order matters: the thread uses both the listener and the context, so they are released only
// after the join. Closing the listener earlier could let its number be reused while accept still
// holds it.
TlsCaptureServer::~TlsCaptureServer() {
    if (listener >= 0) shutdown(listener, SHUT_RDWR);  // wakes the blocked accept
    if (thread.joinable()) thread.join();
    if (listener >= 0) close(listener);
    SSL_CTX_free(static_cast<SSL_CTX*>(context));
}

bool TlsCaptureServer::Start() {
    if (!certificates.ok()) return false;
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    // Stored before the checks, so the destructor frees it even when Start fails.
    context = ctx;
    if (!ctx ||
        SSL_CTX_use_certificate_file(ctx, certificates.certFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx, certificates.keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
        return false;
    listener = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one and getsockname reads it back into addr.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listener, 16) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return false;
    port = ntohs(addr.sin_port);
    // The socket is already listening, so a client may connect as soon as Start returns; the
    // backlog holds it until the thread accepts.
    thread = std::thread([this] { Serve(); });
    return true;
}

std::vector<TlsCaptureServer::Raw> TlsCaptureServer::Requests() const {
    std::lock_guard lock(mutex);
    return seen;
}

void TlsCaptureServer::Serve() {
    for (;;) {
        int fd = accept(listener, nullptr, nullptr);
        if (fd < 0) return;
        SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context));
        SSL_set_fd(ssl, fd);
        // One request per connection unless the reply keeps it open ("Connection: close"
        // otherwise).
        bool open = SSL_accept(ssl) == 1;
        // Lives as long as the connection: bytes read past one request are the start of the next.
        std::string data;
        while (open) {
            char buffer[4096];
            size_t headEnd = std::string::npos;
            size_t want = 0;
            for (;;) {
                if (headEnd == std::string::npos) {
                    headEnd = data.find("\r\n\r\n");
                    if (headEnd != std::string::npos) {
                        headEnd += 4;
                        std::string head = data.substr(0, headEnd);
                        size_t at = 0;
                        // Each CRLF found leads to the start of the next line. For "POST /x
                        // HTTP/1.1", then "Content-Length: 5" and the blank line, the first CRLF
                        // is at 16 and the header at 18; the head is 39 bytes, so 44 are needed in
                        // all. Without the header, want stays 0.
                        while ((at = head.find("\r\n", at)) != std::string::npos) {
                            at += 2;
                            if (strncasecmp(head.c_str() + at, "Content-Length:", 15) == 0)
                                want = std::strtoul(head.c_str() + at + 15, nullptr, 10);
                        }
                    }
                }
                // Checked before reading, as the whole request may already be left over in data.
                if (headEnd != std::string::npos && data.size() >= headEnd + want) break;
                int n = SSL_read(ssl, buffer, sizeof buffer);
                if (n <= 0) break;
                data.append(buffer, static_cast<size_t>(n));
            }
            // The client stopped before the request was complete, so nothing is recorded or
            // answered.
            if (headEnd == std::string::npos || data.size() < headEnd + want) break;
            Raw raw{data.substr(0, headEnd), data.substr(headEnd, want)};
            data.erase(0, headEnd + want);
            // Called without the lock, so a responder may itself call Requests().
            Reply reply = responder(raw.head.substr(0, raw.head.find("\r\n")));
            {
                std::lock_guard lock(mutex);
                // Recorded before the reply goes out, so a test that has its answer also finds the
                // request.
                seen.push_back(std::move(raw));
            }
            if (reply.cut) break;  // the connection dies before any answer
            std::string out = "HTTP/1.1 " + std::to_string(reply.status) +
                              " Status\r\nContent-Type: text/plain\r\nContent-Length: " +
                              std::to_string(reply.body.size()) + "\r\n" +
                              (reply.keepAlive ? "" : "Connection: close\r\n") + "\r\n" +
                              reply.body;
            SSL_write(ssl, out.data(), static_cast<int>(out.size()));
            open = reply.keepAlive;
        }
        SSL_shutdown(ssl);
        SSL_free(ssl);
        close(fd);
    }
}
