// bricks-account-server: the account server the game talks to, over HTTPS.
#include <signal.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#include "AccountServer.h"
#include "AccountService.h"
#include "AccountStore.h"
#include "SelfSignedCert.h"
#include "ServerOptions.h"

namespace {

std::mutex logMutex;

void Log(const std::string& line) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&now));
    std::lock_guard lock(logMutex);
    std::cerr << stamp << " " << line << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options =
        server::ServerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "bricks-account-server: " << error << "\n" << server::ServerOptions::Usage();
        return 2;
    }
    if (options->help) {
        std::cout << server::ServerOptions::Usage();
        return 0;
    }
    try {
        if (!options->makeCertDir.empty()) {
            server::CertFiles files = server::MakeSelfSignedCert(options->makeCertDir);
            std::cout << files.cert << "\n" << files.key << "\n";
            return 0;
        }

        // SIGINT and SIGTERM are taken by the main thread below; every other thread has them
        // blocked from the start.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
        signal(SIGPIPE, SIG_IGN);

        auto store = server::AccountStore::Open(options->db);
        server::ServiceOptions serviceOptions;
        serviceOptions.challenge = options->challenge;
        serviceOptions.hashing = options->hashing;
        serviceOptions.tokenDays = options->tokenDays;
        server::AccountService service(*store, serviceOptions);
        server::AccountServer http(service, options->listen, Log);
        if (!http.Bind()) return 1;
        if (!options->portFile.empty()) {
            std::string tmp = options->portFile + ".tmp";
            std::ofstream(tmp) << http.Port() << "\n";
            std::rename(tmp.c_str(), options->portFile.c_str());
        }
        Log("listening on https://" + options->listen.host + ":" + std::to_string(http.Port()) +
            " with " + server::MaskPassword(options->db));
        std::thread serving([&] { http.Run(); });
        int signal = 0;
        sigwait(&stopSignals, &signal);
        Log("stopping");
        http.Stop();
        serving.join();
        return 0;
    } catch (const std::exception& e) {
        Log(std::string("cannot start: ") + e.what());
        return 1;
    }
}
