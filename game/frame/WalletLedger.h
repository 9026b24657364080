#pragma once
// A plain log of every change to the wallet the player caused, one line each ("coin +19 reward",
// "gem -3 skin 5"), kept beside the record for tests that check the money from outside: it is
// written by the wallet's own add function and by nothing that talks to the server. Off unless
// the app names a file.
#include <string>

class WalletLedger {
public:
    // Appends to `path` from now on; an empty path turns the ledger off. False, with the reason
    // logged, when the file cannot be opened.
    static bool Open(const std::string& path);
    static void Close();
    // One line: `currency` ("coin" or "gem"), the signed change and what caused it.
    static void Write(const char* currency, int change, const std::string& cause);
};
