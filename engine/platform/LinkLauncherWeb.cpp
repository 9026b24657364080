#include <emscripten.h>

#include "core/Log.h"
#include "platform/LinkLauncher.h"

namespace engine {

namespace {
// A new tab with no way back to this page (noopener) and no referrer. The address has passed the
// link opener's check (http or https, no blanks or controls) before it gets here.
// clang-format off
EM_JS(int, OpenTab, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on
}  // namespace

bool LinkLauncher::Launch(const std::string&, const std::string& url) {
    if (OpenTab(url.c_str())) return true;
    Log::Warning("The browser would not open a tab for the link");
    return false;
}

}  // namespace engine
