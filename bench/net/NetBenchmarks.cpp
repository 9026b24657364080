// The frame loop at 60 frames a second while 20 requests go to a local HTTPS server that takes
// 200 ms over each. Every run starts a fresh client trusting the whole system CA bundle plus the
// test CA as one file, so the bundle is read cold on every request. Reports the longest frame:
// connecting, TLS and the bundle happen off the frame, so it should stay far below 16.7 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "TlsTestServer.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "net/NetModule.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {
constexpr int kRequests = 20;

struct SlowServer {
    TlsTestServer tls;
    std::string bundle;  // the system's authorities and the test CA, one PEM file
    bool ok = false;
    SlowServer() {
        // A thread for each request, and no idle keep-alive holding one: the server's own limits
        // must not be what the benchmark measures.
        tls.server->new_task_queue = [] { return new httplib::ThreadPool(2 * kRequests); };
        tls.server->Post("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            res.set_header("Connection", "close");
            res.set_content("{\"token\":\"t\"}", "application/json");
        });
        ok = tls.Start();
        bundle = tls.certificates.folder + "/bundle.pem";
        std::ifstream system("/etc/ssl/certs/ca-certificates.crt"), test(tls.certificates.caFile);
        std::ofstream out(bundle);
        out << system.rdbuf() << "\n" << test.rdbuf();
    }
};

SlowServer& Server() {
    static SlowServer s;
    return s;
}

// Starts the volley from a component, as a game routine would, in its first frame.
struct Sender : Component {
    std::string url;
    int replies = 0, failures = 0;
    void Start() override {
        HttpClient* http = HttpClient::Current();
        for (int i = 0; i < kRequests; ++i) {
            HttpRequest r;
            r.method = "POST";
            r.url = url;
            r.headers = {{"Content-Type", "application/json"}, {"Authorization", ""}};
            r.body = "{\"username\":\"a@b.c\",\"password\":\"pw\"}";
            http->Send(
                r, [this](const std::string&) { ++replies; },
                [this](const std::string&) { ++failures; });
        }
    }
};

void BM_FrameLoopWhileRequestsRun(benchmark::State& state) {
    SlowServer& server = Server();
    if (!server.ok) {
        state.SkipWithError("the local HTTPS server did not start");
        return;
    }
    double worst = 0, total = 0, volley = 0;
    long frames = 0;
    int failures = 0;
    for (auto _ : state) {
        Engine engine;
        HttpConfig config;
        config.caFile = state.range(0) ? server.bundle : server.tls.certificates.caFile;
        HttpClient& http = NetModule::Install(engine, config).client;
        auto* sender = engine.ActiveScene()->CreateGameObject("Sender")->AddComponent<Sender>();
        sender->url = server.tls.url() + "/slow";
        auto start = Clock::now(), next = start;
        do {
            auto begin = Clock::now();
            engine.Frame(1.f / 60);
            double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
            worst = std::max(worst, ms);
            total += ms;
            ++frames;
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        } while (http.InFlight() > 0);
        volley += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        failures += sender->failures;
        if (sender->replies + sender->failures != kRequests) state.SkipWithError("lost a request");
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["volley_ms"] = volley / state.iterations();
    state.counters["mean_frame_ms"] = frames ? total / frames : 0;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["failures"] = failures;
}
BENCHMARK(BM_FrameLoopWhileRequestsRun)
    ->ArgName("system_bundle")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
