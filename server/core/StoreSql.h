#pragma once
// SQL the two stores share: the tables (with each dialect's words for an identity key and a
// reference to one), the upgrade of older tables and the range check on every figure the game reads as 32 bits.
#include <string>

namespace server {

inline std::string AccountSchema(const std::string& identity, const std::string& reference) {
    return "CREATE TABLE IF NOT EXISTS accounts (\n"
           "    id " +
           identity +
           ",\n"
           "    username TEXT NOT NULL UNIQUE,\n"
           "    password_hash TEXT NOT NULL,\n"
           "    fullname TEXT NOT NULL,\n"
           "    level INTEGER NOT NULL,\n"
           "    ads_watched INTEGER NOT NULL DEFAULT 0);\n"
           "CREATE TABLE IF NOT EXISTS bricks (\n"
           "    account_id " +
           reference +
           " PRIMARY KEY REFERENCES accounts(id),\n"
           "    high_score INTEGER NOT NULL DEFAULT 0,\n"
           "    coins INTEGER NOT NULL DEFAULT 0,\n"
           "    gems INTEGER NOT NULL DEFAULT 0,\n"
           "    skins TEXT NOT NULL DEFAULT '');\n"
           "CREATE INDEX IF NOT EXISTS bricks_rank ON bricks(high_score DESC, account_id);\n"
           "CREATE TABLE IF NOT EXISTS tokens (\n"
           "    token_hash TEXT PRIMARY KEY,\n"
           "    account_id " +
           reference +
           " NOT NULL REFERENCES accounts(id),\n"
           "    created_at BIGINT NOT NULL,\n"
           "    used_at BIGINT NOT NULL DEFAULT 0);\n"
           "CREATE INDEX IF NOT EXISTS tokens_account ON tokens(account_id, created_at);\n"
           "CREATE TABLE IF NOT EXISTS challenges (\n"
           "    id " +
           identity +
           ",\n"
           "    account_id " +
           reference +
           " NOT NULL REFERENCES accounts(id),\n"
           "    key INTEGER NOT NULL,\n"
           "    expires_at BIGINT NOT NULL);\n"
           "CREATE INDEX IF NOT EXISTS challenges_account ON challenges(account_id, key);\n"
           // The first answer to each Idempotency-Key, written with the change it made.
           "CREATE TABLE IF NOT EXISTS answers (\n"
           "    account_id " +
           reference +
           " NOT NULL REFERENCES accounts(id),\n"
           "    idem_key TEXT NOT NULL,\n"
           "    route TEXT NOT NULL,\n"
           "    status INTEGER NOT NULL,\n"
           "    body TEXT NOT NULL,\n"
           "    created_at BIGINT NOT NULL,\n"
           "    PRIMARY KEY (account_id, idem_key));\n"
           "CREATE INDEX IF NOT EXISTS answers_age ON answers(created_at);\n";
}

// Tokens made before they had a last use count as used when they were made.
inline const char* kTokensUsedSince = "UPDATE tokens SET used_at = created_at WHERE used_at = 0";

}  // namespace server

// An update that would take a figure out of the 32-bit range is refused as a whole.
#define IN_RANGE(expr) "(" expr ") BETWEEN -2147483648 AND 2147483647"
