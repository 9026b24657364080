// The command line's checks that a process test cannot see from outside: the database password
// never reaches a log line, in any of the forms libpq takes.
#include <gtest/gtest.h>

#include "ServerOptions.h"

namespace {

TEST(DatabasePassword, IsMaskedInEveryFormAnAddressTakes) {
    struct Case {
        std::string db;
        std::string text;  // a log line that quotes it
        std::string masked;
    };
    const Case cases[] = {
        {"postgresql://bricks:s3cret@db.example/bricks",
         "with postgresql://bricks:s3cret@db.example/bricks",
         "with postgresql://bricks:***@db.example/bricks"},
        {"postgres://bricks@db/bricks?sslmode=require&password=s3cret",
         "with postgres://bricks@db/bricks?sslmode=require&password=s3cret",
         "with postgres://bricks@db/bricks?sslmode=require&password=***"},
        {"postgresql://bricks@db/bricks?password=s3cret&sslmode=require",
         "with postgresql://bricks@db/bricks?password=s3cret&sslmode=require",
         "with postgresql://bricks@db/bricks?password=***&sslmode=require"},
        {"host=db password=s3cret dbname=bricks", "with host=db password=s3cret dbname=bricks",
         "with host=db password=*** dbname=bricks"},
        {"host=db password = 'two words' dbname=bricks",
         "with host=db password = 'two words' dbname=bricks",
         "with host=db password = '***' dbname=bricks"},
        // An error about the address may quote the password decoded.
        {"postgresql://bricks:p%40ss@db/bricks", "cannot start: user bricks, password p@ss",
         "cannot start: user bricks, password ***"},
        // An '@' in the path is not the end of a password.
        {"postgresql://db/bricks@x", "with postgresql://db/bricks@x",
         "with postgresql://db/bricks@x"},
        {"accounts.db", "with accounts.db", "with accounts.db"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(server::MaskDatabasePassword(c.text, c.db), c.masked) << c.db;
}

}  // namespace
