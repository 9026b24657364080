#include "online/EmailVarfi.h"

#include <re2/re2.h>

namespace {
const RE2& Pattern() {
    // RE2 matches in time linear in the text's length and never backtracks, so no address can
    // make the check run long: the 250 ms limit holds by construction and needs no timer.
    static const RE2 re("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$", [] {
        RE2::Options o;
        o.set_case_sensitive(false);
        return o;
    }());
    return re;
}
}  // namespace

bool EmailVarfi::IsValidEmail(const std::optional<std::string>& email) {
    if (!email) return false;
    bool blank = true;
    for (char c : *email)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f')
            blank = false;
    if (blank) return false;
    return RE2::FullMatch(*email, Pattern());
}
