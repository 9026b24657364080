// bricks-account-server: the account server the game talks to, over HTTPS.
#include <signal.h>
#include <sys/resource.h>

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
    // Keeps lines from different threads from mixing: the HTTP server is given this function as
    // its log too.
    std::lock_guard lock(logMutex);
    std::cerr << stamp << " " << line << std::endl;
}

// Each connection takes a descriptor: the soft limit goes up to the hard one, and the
// connection limit comes down to what is left of it.
void FitConnectionsToDescriptors(server::ListenOptions& listen) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return;
    if (files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
        // Read back because raising the limit may fail: the sum below must rest on the limit
        // really in force.
        getrlimit(RLIMIT_NOFILE, &files);
    }
    // The store, the log, the workers' and the library's own descriptors.
    constexpr rlim_t kReserved = 64;
    // The type is unsigned, so subtracting from a limit below 64 would wrap round to a huge
    // number; such a limit gives 1 instead. A limit of 1024 leaves 960.
    rlim_t usable = files.rlim_cur > kReserved ? files.rlim_cur - kReserved : 1;
    if (static_cast<rlim_t>(listen.maxConnections) > usable) {
        Log("at most " + std::to_string(usable) + " connections: the process may open " +
            std::to_string(files.rlim_cur) + " files");
        listen.maxConnections = static_cast<int>(usable);
    }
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
        // A new thread inherits this mask, so it has to be set before the first thread starts.
        // Blocking also keeps a signal pending for sigwait instead of letting it end the process.
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
        // Writing to a connection the client has closed then fails with an error instead of
        // killing the process.
        signal(SIGPIPE, SIG_IGN);

        FitConnectionsToDescriptors(options->listen);
        // The service uses the store and the HTTP server uses the service, so they are declared in
        // this order and destroyed in reverse.
        auto store = server::AccountStore::Open(options->db);
        server::ServiceOptions serviceOptions;
        serviceOptions.challenge = options->challenge;
        serviceOptions.hashing = options->hashing;
        serviceOptions.tokenDays = options->tokenDays;
        server::AccountService service(*store, serviceOptions);
        server::AccountServer http(service, options->listen, Log);
        if (!http.Bind()) return 1;
        if (!options->portFile.empty()) {
            // The temporary stream closes at the end of its statement, so the rename puts an
            // already written file in place for whoever polls for it.
            std::string tmp = options->portFile + ".tmp";
            std::ofstream(tmp) << http.Port() << "\n";
            std::rename(tmp.c_str(), options->portFile.c_str());
        }
        const std::string& host = options->listen.host;
        // An IPv6 address has colons of its own and needs brackets before the port: ::1 on port
        // 8443 becomes [::1]:8443.
        bool six = host.find(':') != std::string::npos;
        Log("listening on https://" + (six ? "[" + host + "]" : host) + ":" +
            std::to_string(http.Port()) + " with " +
            server::MaskDatabasePassword(options->db, options->db) +
            (options->listen.webDir.empty() ? ""
                                            : " and the web folder " + options->listen.webDir));
        std::thread serving([&] { http.Run(); });
        int signal = 0;
        sigwait(&stopSignals, &signal);
        Log("stopping");
        // Run has to return before the join can finish, and the join comes before http and the
        // service it uses go out of scope.
        http.Stop();
        serving.join();
        return 0;
    } catch (const std::exception& e) {
        Log(server::MaskDatabasePassword(std::string("cannot start: ") + e.what(), options->db));
        return 1;
    }
}
