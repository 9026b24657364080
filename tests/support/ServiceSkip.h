#pragma once
// Tests that need a service of the machine (PostgreSQL, the Secret Service) skip where it is
// missing, so that a developer's quick run still passes. CI sets BRICKS_REQUIRE_SERVICES=1: there a
// missing service fails the test instead of skipping it quietly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

inline bool ServicesRequired() {
    const char* v = std::getenv("BRICKS_REQUIRE_SERVICES");
    return v != nullptr && std::string(v) == "1";
}

// Ends the test (or its SetUp) for want of a service: skipped, or failed where it is required.
#define SKIP_WITHOUT_SERVICE(why)                                                        \
    do {                                                                                 \
        if (ServicesRequired()) GTEST_FAIL() << (why) << " (BRICKS_REQUIRE_SERVICES=1)"; \
        GTEST_SKIP() << (why);                                                           \
    } while (0)
