// The link opener's check of an address, which may come from any setting: it must never crash,
// and whatever it accepts must be http or https with no blank or control character in it.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Log.h"
#include "platform/LinkOpener.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    std::string url(reinterpret_cast<const char*>(data), size);
    bool ok = engine::LinkOpener::OpenURL(url);
    if (ok) {
        std::string scheme;
        for (size_t i = 0; i < url.size() && i < 8; ++i)
            scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
        if (scheme.rfind("http://", 0) != 0 && scheme.rfind("https://", 0) != 0) std::abort();
        for (unsigned char c : url)
            if (c <= ' ' || c == 0x7f) std::abort();
    }
    engine::LinkOpener::Reset();
    engine::Log::Clear();
    return 0;
}
