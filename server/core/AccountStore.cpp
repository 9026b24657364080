#include "AccountStore.h"

#include "PostgresStore.h"
#include "SqliteStore.h"

namespace server {

std::unique_ptr<AccountStore> AccountStore::Open(const std::string& address) {
    if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresStore>(address, 16);
    return std::make_unique<SqliteStore>(address);
}

}  // namespace server
