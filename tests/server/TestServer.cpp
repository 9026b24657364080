#include "TestServer.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "SelfSignedCert.h"

namespace servertest {

namespace {

std::atomic<int> counter{0};

// A query on the cluster's own database, for making and dropping test databases.
void Admin(const std::string& address, const std::string& sql, std::string* out = nullptr) {
    PGconn* c = PQconnectdb(address.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::string why = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error(why);
    }
    PGresult* r = PQexec(c, sql.c_str());
    bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    std::string why = PQresultErrorMessage(r);
    if (ok && out)
        for (int i = 0; i < PQntuples(r); ++i)
            for (int j = 0; j < PQnfields(r); ++j) *out += std::string(PQgetvalue(r, i, j)) + "\n";
    PQclear(r);
    PQfinish(c);
    if (!ok) throw std::runtime_error(why);
}

// The same address with another database name in its path.
std::string WithDatabase(const std::string& address, const std::string& name) {
    size_t scheme = address.find("://");
    size_t query = address.find('?');
    size_t slash = address.find('/', scheme + 3);
    if (slash == std::string::npos || (query != std::string::npos && slash > query))
        return address.substr(0, query) + "/" + name +
               (query == std::string::npos ? "" : address.substr(query));
    size_t end = query == std::string::npos ? address.size() : query;
    return address.substr(0, slash + 1) + name + address.substr(end);
}

}  // namespace

TestDatabase::TestDatabase(const std::string& kind) : kind(kind) {
    if (folder.empty()) throw std::runtime_error("no temporary folder for the database");
    if (kind == "sqlite") {
        address = folder + "/accounts.db";
        return;
    }
    const char* base = std::getenv("BRICKS_TEST_POSTGRES");
    if (!base || !*base) {
        skipReason =
            "BRICKS_TEST_POSTGRES is not set: run under tools/with-postgres.sh for the "
            "PostgreSQL store";
        return;
    }
    adminAddress = base;
    databaseName = "bricks_t" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    Admin(adminAddress, "CREATE DATABASE " + databaseName);
    address = WithDatabase(adminAddress, databaseName);
}

TestDatabase::~TestDatabase() {
    if (!databaseName.empty()) {
        try {
            Admin(adminAddress, "DROP DATABASE IF EXISTS " + databaseName + " WITH (FORCE)");
        } catch (...) {
        }
    }
}

std::string TestDatabase::Everything() const {
    std::string all;
    if (kind == "sqlite") {
        // The raw bytes of the file and its write-ahead log: nothing hides in free pages either.
        for (const char* suffix : {"", "-wal"}) {
            std::ifstream f(address + suffix, std::ios::binary);
            std::stringstream s;
            s << f.rdbuf();
            all += s.str();
        }
        return all;
    }
    for (const char* table : {"accounts", "bricks", "tokens", "challenges"})
        Admin(address, std::string("SELECT t::text FROM ") + table + " t", &all);
    return all;
}

void TestDatabase::DropConnections() const {
    Admin(adminAddress, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
                            databaseName + "' AND pid <> pg_backend_pid()");
}

server::ServiceOptions TestServer::Fast() {
    server::ServiceOptions o;
    // The smallest Argon2id costs: the tests check behaviour, not hashing strength.
    o.hashing = {1, 8 * 1024};
    return o;
}

server::ListenOptions TestServer::Listen() {
    server::ListenOptions o;
    o.threads = 16;
    return o;
}

TestServer::TestServer(const std::string& dbAddress, const std::string& folder,
                       server::ServiceOptions options, server::ListenOptions listen) {
    if (listen.certFile.empty()) {
        server::CertFiles cert = server::MakeSelfSignedCert(folder + "/cert");
        listen.certFile = cert.cert;
        listen.keyFile = cert.key;
    }
    certFile = listen.certFile;
    store = server::AccountStore::Open(dbAddress);
    service = std::make_unique<server::AccountService>(*store, std::move(options));
    http = std::make_unique<server::AccountServer>(*service, listen, [this](const std::string& l) {
        std::lock_guard lock(logMutex);
        log.push_back(l);
    });
    if (!http->Bind()) throw std::runtime_error("cannot bind a loopback port");
    serving = std::thread([this] { http->Run(); });
}

TestServer::~TestServer() {
    http->Stop();
    serving.join();
}

std::unique_ptr<httplib::SSLClient> TestServer::Client() const {
    auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", http->Port());
    c->set_ca_cert_path(certFile.c_str());
    c->enable_server_certificate_verification(true);
    c->set_connection_timeout(5);
    c->set_read_timeout(10);
    return c;
}

std::vector<std::string> TestServer::LogLines() {
    std::lock_guard lock(logMutex);
    return log;
}

}  // namespace servertest
