// Reading the stored workspaces: the sidebar's groups in order, and each workspace's settings field by field.
// Past a fault in the text, a workspace the pads name, or whose id stands in the text, is still looked for by
// its id.
#include "state/DocumentText.hpp"
#include "state/FieldReader.hpp"
#include "state/RecordJson.hpp"

#include "platform/BoundedJson.hpp"
#include "platform/TextBound.hpp"

#include <algorithm>
#include <array>

namespace tav::record_json {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

void readGroup(FieldReader& r, WorkspaceGroup& g) {
    r.read("domainID", g.domainID);
    r.read("workspaceID", g.workspaceID);
    r.read("workspaces", g.workspaces);
}

// Answers whether the private switch read: present, and of its kind.
bool readPrefs(FieldReader& r, WorkspacePrefs& p) {
    r.read("id", p.id);
    r.read("badgeOnly", p.badgeOnly);
    r.read("playSound", p.playSound);
    r.read("noteHistory", p.noteHistory);
    r.read("mobileMode", p.mobileMode);
    r.read("shortcutCombo", p.shortcutCombo);
    const bool privacyRead = r.read("privateMode", p.privateMode) && p.privateMode.has_value();
    r.read("autoRefresh", p.autoRefresh);
    r.read("locationEnabled", p.locationEnabled);
    r.read("mediaEnabled", p.mediaEnabled);
    r.read("alwaysOpenExternal", p.alwaysOpenExternal);
    r.read("userAgent", p.userAgent);
    r.read("locationOrigins", p.locationOrigins);
    r.read("mediaOrigins", p.mediaOrigins);
    return privacyRead;
}

struct Reading {
    WorkspacesRead& out;
    bool cutShort = false;
    // The ids whose private switch read, in a document that is not whole.
    std::vector<std::string> privacyRead;

    void note(const FieldReader& r) { out.faults.insert(out.faults.end(), r.faults().begin(), r.faults().end()); }

    // A group keeps its place when its workspace id reads (its service's id, for an older per-service group).
    void group(const json& o) {
        FieldReader r(o, "workspace group", cutShort);
        WorkspaceGroup g;
        readGroup(r, g);
        note(r);
        if (!r.whole() && !g.workspaceID && !g.domainID) return;
        out.value.workspaceGroups.push_back(std::move(g));
    }

    void prefs(const std::string& id, const json& o) {
        if (!text_bound::fits(id, "stored workspace id")) {
            out.faults.emplace_back("a workspace id over the bound");
            return;
        }
        FieldReader r(o, "workspace \"" + id + "\"", cutShort);
        WorkspacePrefs p;
        const bool privacy = readPrefs(r, p);
        note(r);
        if (!r.isObject()) return;
        if (!r.whole()) p.id = id;
        if (privacy) privacyRead.push_back(id);
        out.value.workspacePrefs.insert_or_assign(id, std::move(p));
    }
};

// Where `head`, then a colon, then `tail` stand in the text (space allowed around the colon): the offset of
// `head` and the offset just past the colon's spaces, for each place in turn.
template <class Found>
void eachPair(std::string_view text, std::string_view head, std::string_view tail, Found&& found) {
    for (std::size_t at = text.find(head); at != std::string_view::npos; at = text.find(head, at + 1)) {
        std::size_t next = detail::skipSpace(text, at + head.size());
        if (next >= text.size() || text[next] != ':') continue;
        next = detail::skipSpace(text, next + 1);
        if (text.substr(next, tail.size()) == tail && found(at, next)) return;
    }
}

// The workspace ids the pads name, then those that stand in the text as a group's workspace id or as a
// workspace's own id, each once.
std::vector<std::string> idsToLookFor(std::string_view bytes, std::vector<std::string> ids) {
    constexpr std::array<std::string_view, 2> kIDKeys = {"workspaceID", "id"};
    for (const auto& key : detail::keysIn(bytes, 0, kIDKeys)) {
        const json id = detail::valueAt(bytes, key.value);
        if (!id.is_string() || id.get_ref<const std::string&>().empty()) continue;
        const std::string& text = id.get_ref<const std::string&>();
        if (text.size() <= text_bound::kMaxBytes && std::find(ids.begin(), ids.end(), text) == ids.end())
            ids.push_back(text);
    }
    return ids;
}

// Past a fault nothing more reads in order: a workspace not read yet is looked for by its id, its group where
// its id stands as a workspace id, its settings where its id names an object.
void lookForByID(Reading& reading, std::string_view bytes, const std::vector<std::string>& workspaceIDs) {
    WorkspaceInfos& infos = reading.out.value;
    const auto listed = [&](const std::string& id) {
        return std::any_of(infos.workspaceGroups.begin(), infos.workspaceGroups.end(), [&](const WorkspaceGroup& g) {
            return g.workspaceID == id || std::find(g.workspaces.begin(), g.workspaces.end(), id) != g.workspaces.end();
        });
    };
    std::vector<std::pair<std::size_t, std::string>> placed;
    for (const auto& id : workspaceIDs) {
        const std::string quoted = dump(ordered_json(id));
        if (!listed(id))
            eachPair(bytes, "\"workspaceID\"", quoted, [&](std::size_t at, std::size_t) {
                placed.emplace_back(at, id);
                return true;
            });
        if (infos.workspacePrefs.count(id) == 0)
            eachPair(bytes, quoted, "{", [&](std::size_t, std::size_t object) {
                const json o = bounded_json::readablePart(bytes.substr(object));
                if (!o.is_object()) return false;
                // What follows the object in the text is not its.
                reading.cutShort = true;
                reading.prefs(id, o);
                return true;
            });
    }
    // In the order they stood.
    std::sort(placed.begin(), placed.end());
    for (const auto& [at, id] : placed)
        infos.workspaceGroups.push_back(WorkspaceGroup{.workspaceID = id});
}

} // namespace

WorkspacesRead readWorkspaceInfos(std::string_view bytes, const std::vector<std::string>& workspaceIDs) noexcept {
    WorkspacesRead out;
    Reading reading{out};
    detail::guarded(out, [&] {
        const auto [doc, cutShort, faultAt] = detail::parseDamaged(bytes, out.faults);
        reading.cutShort = cutShort;
        if (!doc.is_object()) {
            out.faults.emplace_back("workspaces: expected an object");
        } else {
            const auto groups = doc.find("workspaceGroups");
            if (groups != doc.end() && groups->is_array()) {
                for (const json& g : *groups)
                    reading.group(g);
            } else {
                out.faults.emplace_back("workspaces: expected a list for key \"workspaceGroups\"");
            }
            const auto prefs = doc.find("workspacePrefs");
            if (prefs != doc.end() && prefs->is_object()) {
                for (const auto& entry : prefs->items())
                    reading.prefs(entry.key(), entry.value());
            } else {
                out.faults.emplace_back("workspaces: expected an object for key \"workspacePrefs\"");
            }
        }
        if (out.whole()) return;
        lookForByID(reading, bytes, idsToLookFor(bytes, workspaceIDs));
        for (const auto& [id, prefs] : out.value.workspacePrefs)
            if (std::find(reading.privacyRead.begin(), reading.privacyRead.end(), id) == reading.privacyRead.end())
                out.privacyUnread.push_back(id);
    });
    return out;
}

ReadResult<WorkspaceInfos> decodeWorkspaceInfos(std::string_view bytes) noexcept {
    return detail::strict(readWorkspaceInfos(bytes, {}));
}

} // namespace tav::record_json
