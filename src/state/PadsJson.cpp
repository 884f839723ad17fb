// Reading the stored pads: a flat list of pad ids, each followed by its record. A record is read field by field;
// one that names no workspace, no service or no address it can be shown at is left out alone.
#include "state/DocumentText.hpp"
#include "state/FieldReader.hpp"
#include "state/RecordJson.hpp"

namespace tav::record_json {

using nlohmann::json;

namespace {

void readPad(FieldReader& r, PadInfo& p) {
    r.read("padID", p.padID);
    r.read("domainID", p.domainID);
    r.read("workspaceID", p.workspaceID);
    r.read("isMainPad", p.isMainPad);
    r.read("padURL", p.padURL);
    r.read("padOrigURL", p.padOrigURL);
    r.read("padPrimaryIcon", p.padPrimaryIcon);
    r.read("padSecondaryIcon", p.padSecondaryIcon);
    r.read("padTitle", p.padTitle);
    r.read("padState", p.padState, padStateFromRaw);
    r.read("padPosition", p.padPosition);
    r.read("padFrame", p.padFrame);
    r.read("hideOnBlur", p.hideOnBlur);
    r.read("followWorkspace", p.followWorkspace);
    r.read("alpha", p.alpha);
    r.read("zoom", p.zoom);
    r.read("hasNotification", p.hasNotification);
    r.read("offloaded", p.offloaded);
}

// Of a record that did not read whole: the pad, when it can still be shown.
bool usable(PadInfo& p, const std::string& key) {
    if (p.padID.empty()) p.padID = key;
    if (p.padURL.empty()) p.padURL = p.padOrigURL.value_or(std::string());
    return !p.workspaceID.empty() && !p.domainID.empty() && !p.padURL.empty();
}

} // namespace

DocumentRead<PadInfoMap> readPadInfos(std::string_view bytes) noexcept {
    DocumentRead<PadInfoMap> out;
    detail::guarded(out, [&] {
        const auto [doc, cutShort] = detail::parseDamaged(bytes, out.faults);
        if (!doc.is_array()) {
            out.faults.emplace_back("expected an array");
            return;
        }
        for (std::size_t i = 0; i < doc.size();) {
            // A key out of place: the next text may be one again.
            if (!doc[i].is_string()) {
                out.faults.emplace_back("a pad id of the wrong kind");
                ++i;
                continue;
            }
            const std::string key = doc[i].get<std::string>();
            if (i + 1 >= doc.size()) {
                out.faults.emplace_back(kUnkeyedEndError);
                break;
            }
            FieldReader r(doc[i + 1], "pad \"" + key + "\"", cutShort);
            PadInfo p;
            readPad(r, p);
            i += 2;
            if (!r.whole()) {
                out.faults.insert(out.faults.end(), r.faults().begin(), r.faults().end());
                if (!usable(p, key)) {
                    out.faults.push_back("pad \"" + key + "\": left out, it names no workspace, service or address");
                    continue;
                }
            }
            out.value.insert_or_assign(key, std::move(p));
        }
    });
    return out;
}

ReadResult<PadInfoMap> decodePadInfos(std::string_view bytes) noexcept { return detail::strict(readPadInfos(bytes)); }

} // namespace tav::record_json
