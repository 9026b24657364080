#pragma once
// A client and a real HTTPS server with its own test CA, and a way to wait for outcomes that does
// not spin: it blocks until the worker has finished something, then hands it over.
#include <gtest/gtest.h>

#include <functional>

#include "TlsTestServer.h"
#include "net/HttpClient.h"

struct NetFixture : ::testing::Test {
    TlsTestServer tls;
    engine::HttpClient client;

    engine::HttpConfig Trusting() const {
        engine::HttpConfig c;
        c.caFile = tls.certificates.caFile;
        c.connectTimeout = 5;
        c.requestTimeout = 10;
        return c;
    }
    void StartServer() {
        ASSERT_TRUE(tls.Start());
        client.Configure(Trusting());
    }
    // Hands outcomes over until `done` holds or nothing is in flight (at most 20 s of real time).
    void PollUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            client.AwaitFinished(0.01);
            client.Poll();
            if (client.InFlight() == 0) break;
        }
    }
    engine::HttpResult Fetch(engine::HttpRequest request) {
        engine::HttpOperation op = client.Start(std::move(request));
        PollUntil([&] { return op.isDone(); });
        EXPECT_TRUE(op.isDone());
        return op.result();
    }
};
