/*
 * Lets the JSON library do the quoting and ASCII escaping, then rewrites each "<", which in that
 * output occurs only as string content.
 */
#include "platform/JsString.hpp"

#include <nlohmann/json.hpp>

namespace tav {

std::string jsStringLiteral(std::string_view text) {
    const std::string json = nlohmann::json(std::string(text))
                                 .dump(-1, ' ', /*ensure_ascii=*/true, nlohmann::json::error_handler_t::replace);
    std::string out;
    out.reserve(json.size());
    for (char c : json) {
        if (c == '<')
            out += "\\u003c";
        else
            out += c;
    }
    return out;
}

} // namespace tav
