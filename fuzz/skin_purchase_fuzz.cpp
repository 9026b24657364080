// The purchase's answer on any bytes, and the reason line of a refusal: never crash, a refusal
// always says why, and a reason shown in a toast is one short line without markup.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "HttpClient.h"
#include "WireFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    SkinPurchaseReply reply;
    std::string error;
    if (!WireFormat::ReadSkinPurchase(text, &reply, &error) && error.empty()) __builtin_trap();
    std::string reason = engine::HttpClient::Reason(text);
    if (reason.size() > 200) __builtin_trap();
    for (unsigned char c : reason)
        if (c < 0x20 || c == '<' || c == '>') __builtin_trap();
    return 0;
}
