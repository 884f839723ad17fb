// Reading the stored pads: a flat list of pad ids, each followed by its record. A record is read field by field;
// one that names no workspace, no service or no address it can be shown at is left out alone. Past a fault in
// the text nothing reads in order any more: each later record is looked for where its "padID" key stands, and
// its fields, as those past the fault of the record it fell in, where their keys stand.
#include "state/DocumentText.hpp"
#include "state/FieldReader.hpp"
#include "state/RecordJson.hpp"

#include "platform/TextBound.hpp"

#include <array>

namespace tav::record_json {

using nlohmann::json;

namespace {

// A record's keys, in the order they are written; the first one opens every record.
constexpr std::array<std::string_view, 18> kPadKeys = {
    "padID",          "domainID",         "workspaceID", "isMainPad", "padURL",          "padOrigURL",
    "padPrimaryIcon", "padSecondaryIcon", "padTitle",    "padState",  "padPosition",     "padFrame",
    "hideOnBlur",     "followWorkspace",  "alpha",       "zoom",      "hasNotification", "offloaded"};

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

struct Entry {
    std::string key;
    // Discarded when the text holds none.
    json record;
};

// The records in order, as far as the text reads: each id with its record, or with nothing when the text ends
// (or faults) between them.
std::vector<Entry> inOrder(const json& doc, std::vector<std::string>& faults) {
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < doc.size();) {
        // A key out of place: the next text may be one again.
        if (!doc[i].is_string()) {
            faults.emplace_back("a pad id of the wrong kind");
            ++i;
            continue;
        }
        const std::string& key = doc[i].get_ref<const std::string&>();
        if (!text_bound::fits(key, "stored pad id")) {
            faults.emplace_back("a pad id over the bound");
            i += 2;
            continue;
        }
        entries.push_back(Entry{key, i + 1 < doc.size() ? doc[i + 1] : json(json::value_t::discarded)});
        i += 2;
    }
    return entries;
}

// The fields whose keys stand in [from, to): the first place of each.
json fieldsBetween(std::string_view bytes, const std::vector<detail::KeyAt>& keys, std::size_t from, std::size_t to) {
    json fields = json::object();
    for (const auto& key : keys) {
        if (key.at < from || key.at >= to) continue;
        const std::string name(kPadKeys[key.key]);
        if (fields.contains(name)) continue;
        json value = detail::valueAt(bytes.substr(0, to), key.value);
        if (!value.is_discarded()) fields[name] = std::move(value);
    }
    return fields;
}

// Past the fault: what stands of the record the fault fell in goes to that record, for the fields it has not
// read; each record that begins later is read from where it begins to where the next one does.
void lookPastTheFault(std::string_view bytes, std::size_t faultAt, std::vector<Entry>& entries,
                      std::vector<std::string>& faults) {
    // The reader stops just past the character that did not fit, which may open the next key.
    faultAt = faultAt > 0 ? faultAt - 1 : 0;
    const auto keys = detail::keysIn(bytes, faultAt, kPadKeys);
    std::vector<std::size_t> starts;
    for (const auto& key : keys)
        if (key.key == 0) starts.push_back(key.at);
    starts.push_back(bytes.size());

    json tail = fieldsBetween(bytes, keys, faultAt, starts.front());
    if (!entries.empty() && !tail.empty()) {
        json& last = entries.back().record;
        if (!last.is_object()) last = json::object();
        for (auto& [name, value] : tail.items())
            if (!last.contains(name) || last[name].is_null()) last[name] = std::move(value);
    }
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        json record = fieldsBetween(bytes, keys, starts[i], starts[i + 1]);
        const auto id = record.find("padID");
        if (id == record.end() || !id->is_string() || id->get_ref<const std::string&>().empty() ||
            !text_bound::fits(id->get_ref<const std::string&>(), "stored pad id")) {
            faults.emplace_back("a pad past the damage whose id does not read: left out");
            continue;
        }
        entries.push_back(Entry{id->get<std::string>(), std::move(record)});
    }
}

} // namespace

DocumentRead<PadInfoMap> readPadInfos(std::string_view bytes) noexcept {
    DocumentRead<PadInfoMap> out;
    detail::guarded(out, [&] {
        const auto parsed = detail::parseDamaged(bytes, out.faults);
        std::vector<Entry> entries;
        if (parsed.doc.is_array()) {
            entries = inOrder(parsed.doc, out.faults);
        } else {
            out.faults.emplace_back("expected an array");
            if (!parsed.cutShort) return;
        }
        if (parsed.cutShort) lookPastTheFault(bytes, parsed.faultAt, entries, out.faults);
        for (auto& [key, record] : entries) {
            if (record.is_discarded()) {
                out.faults.emplace_back(kUnkeyedEndError);
                continue;
            }
            FieldReader r(record, "pad \"" + key + "\"", parsed.cutShort);
            PadInfo p;
            readPad(r, p);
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
