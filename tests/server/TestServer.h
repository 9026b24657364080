#pragma once
// Real parts for the server's tests: a store in a temporary SQLite file or in a fresh database of
// the throwaway PostgreSQL cluster (tools/with-postgres.sh), and the account server on a free
// loopback port with a certificate of its own, reached over TLS.
#include <httplib.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "AccountServer.h"
#include "AccountService.h"
#include "AccountStore.h"
#include "TempFolder.h"

namespace servertest {

// One store address per test: "sqlite" gives a file in a temporary folder, "postgresql" a new
// database, dropped again at the end. Without BRICKS_TEST_POSTGRES the PostgreSQL kind is
// unavailable and `skipReason` says why.
class TestDatabase {
public:
    explicit TestDatabase(const std::string& kind);
    ~TestDatabase();
    bool Available() const { return skipReason.empty(); }

    std::string kind;
    std::string address;
    TempFolder made{"bricks-server"};
    std::string folder = made.path;
    std::string skipReason;

    // Every stored text, for looking for what must not be there.
    std::string Everything() const;
    // PostgreSQL only: ends every server connection to the database, as a restart of the
    // database server would.
    void DropConnections() const;

private:
    std::string adminAddress;
    std::string databaseName;
};

class TestServer {
public:
    // `listen` gives the HTTP layer's limits; its address, port and, unless set, certificate
    // are the test's own.
    explicit TestServer(const std::string& dbAddress, const std::string& folder,
                        server::ServiceOptions options = Fast(),
                        server::ListenOptions listen = Listen());
    ~TestServer();

    static server::ServiceOptions Fast();
    static server::ListenOptions Listen();

    std::unique_ptr<httplib::SSLClient> Client() const;
    std::vector<std::string> LogLines();
    int Port() const { return http->Port(); }

    std::unique_ptr<server::AccountStore> store;
    std::string certFile;

private:
    std::unique_ptr<server::AccountService> service;
    std::unique_ptr<server::AccountServer> http;
    std::thread serving;
    std::mutex logMutex;
    std::vector<std::string> log;
};

}  // namespace servertest
