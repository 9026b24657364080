/*
 * Turns hex text into a colour and whole numbers into grouped digits, with no state kept between
 * calls.
 */
#include "frame/Utility.h"

#include <cstdlib>

#include "core/Log.h"

engine::Color Utility::HexToColor(const std::string& hex) {
    std::string clean;
    for (size_t i = 0; i < hex.size(); ++i) {
        if (hex[i] == '#') continue;
        if (hex[i] == '0' && i + 1 < hex.size() && (hex[i + 1] == 'x')) {
            ++i;
            continue;
        }
        clean += hex[i];
    }
    bool ok = clean.size() == 6 || clean.size() == 8;
    // The cast matters: passing a negative char to isxdigit is undefined.
    for (char c : clean) ok = ok && std::isxdigit(static_cast<unsigned char>(c));
    if (!ok) {
        engine::Log::Warning("HexToColor: '" + hex + "' is not a six or eight digit colour");
        return {1, 1, 1, 1};
    }
    auto channel = [&](size_t at) {
        return static_cast<float>(std::strtol(clean.substr(at, 2).c_str(), nullptr, 16)) / 255.f;
    };
    // Two digits make one channel: "FF8000" gives 1, 128/255, 0 and, with no fourth pair, an alpha
    // of 1.
    return {channel(0), channel(2), channel(4), clean.size() == 8 ? channel(6) : 1.f};
}

std::string Utility::ChangeThousandsSeparator(int value) {
    // Widened first, since negating the lowest int would overflow an int.
    long long v = value;
    bool negative = v < 0;
    if (negative) v = -v;
    std::string digits = std::to_string(v), out;
    int count = 0;
    for (size_t i = digits.size(); i-- > 0;) {
        out.insert(out.begin(), digits[i]);
        // The test on i keeps a comma off the front: 123456 becomes "123,456".
        if (++count % 3 == 0 && i > 0) out.insert(out.begin(), ',');
    }
    return negative ? "-" + out : out;
}
