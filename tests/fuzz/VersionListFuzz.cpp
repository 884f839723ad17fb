// libFuzzer target: the downloaded browser version list. A read list never carries a control character into
// the version texts that end up in User-Agent headers.
#include "state/UAPayload.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto payload = tav::UAPayload::fromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!payload) return 0;
    for (const std::string* text : {&payload->webKitVersion, &payload->chromeVersion, &payload->edgeVersion,
                                    &payload->iOSVersion, &payload->mobileBuild, &payload->safariBuild})
        for (const unsigned char c : *text)
            if (c < 0x20 || c == 0x7f) __builtin_trap();
    return 0;
}
