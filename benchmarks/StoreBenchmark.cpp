// Loading and saving the four stored documents at a large size: 1,000 pads in 200 workspaces.
#include "state/DataStore.hpp"
#include "state/GlobalPrefsStore.hpp"
#include "state/IndexPageStore.hpp"
#include "state/RecordJson.hpp"
#include "state/StoredDocuments.hpp"
#include "state/StoredStateLoad.hpp"
#include "state/VersionFetcher.hpp"

#include <benchmark/benchmark.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <string>

using namespace tav;

namespace {

// Answers every lookup from its arguments: the domain itself comes back as both recipe id and
// display name, and the cached and most-used queries are always empty. No recipe source is
// consulted, so the timings hold store work only.
class NoRecipes final : public RecipeLookup {
  public:
    std::optional<RecipeFacts> recipeForDomain(const std::string& d, const std::string&) override {
        return RecipeFacts{.id = d};
    }
    std::optional<RecipeFacts> cachedRecipe(const std::string&) const override { return {}; }
    std::vector<RecipeFacts> mostUsedRecipes() const override { return {}; }
    std::string displayNameForDomain(const std::string& d) const override { return d; }
    void nameDomain(const std::string&, const std::string&) override {}
};

// Accepts the request and does nothing, so a store that asks for versions gets no answer during a
// run.
class NoFetch final : public VersionFetcher {
  public:
    void fetchUserAgentVersions(bool) override {}
};

// Drops every callback it is given and hands back a default handle, with the clock fixed at 0.
// Work a store defers through it therefore never runs, and only what happens synchronously is
// measured.
class IdleScheduler final : public Scheduler {
  public:
    double now() const override { return 0; }
    TimerHandle schedule(double, std::function<void()>) override { return {}; }
    TimerHandle post(std::function<void()>) override { return {}; }
    TimerHandle whenIdle(std::function<void()>) override { return {}; }
};

// Writes the encoded records straight into the defaults without going through a store, so each
// benchmark starts from documents that still have to be loaded. The loops give 200 × 5 = 1,000
// pads.
void fill(UserDefaults& defaults) {
    PadInfoMap pads;
    WorkspaceInfos infos;
    for (int w = 0; w < 200; ++w) {
        const std::string wid = "workspace-" + std::to_string(w);
        infos.workspaceGroups.push_back({.workspaceID = wid});
        infos.workspacePrefs[wid] = WorkspacePrefs{.id = wid, .privateMode = false, .userAgent = "Safari"};
        for (int k = 0; k < 5; ++k) {
            PadInfo p;
            p.padID = wid + "-pad-" + std::to_string(k);
            // Forty domains are spread over the 200 workspaces, so each is shared by five:
            // workspaces 3, 43, 83, 123 and 163 all use service3.example.
            p.domainID = "service" + std::to_string(w % 40) + ".example";
            p.workspaceID = wid;
            // Only the first of the five is the main pad, which gives each workspace exactly one.
            p.isMainPad = k == 0;
            p.padURL = "https://" + p.domainID + "/inbox/" + std::to_string(k) + "?view=all&tab=primary";
            p.padPrimaryIcon = "https://" + p.domainID + "/favicon.png";
            p.padTitle = "Inbox (12) - someone@" + p.domainID;
            // The half keeps x fractional, from 100.5 to 104.5, so the encoder also meets numbers
            // that are not whole.
            p.padFrame = {100.5 + k, 200, 800, 600};
            pads.insert_or_assign(p.padID, p);
        }
    }
    IndexPagePrefs index;
    for (int i = 0; i < 11; ++i)
        index.favRecipes.push_back({"service" + std::to_string(i) + ".example", "Service", "", "https://x/"});
    defaults.setData(defaults_keys::kPadInfos, record_json::encodePadInfos(pads));
    defaults.setData(defaults_keys::kWorkspaceInfos, record_json::encodeWorkspaceInfos(infos));
    defaults.setData(defaults_keys::kGlobalPrefs, record_json::encodeGlobalPrefs(GlobalPrefs{}));
    defaults.setData(defaults_keys::kIndexPagePrefs, record_json::encodeIndexPagePrefs(index));
}

// Each document written whole once, by operations that change nothing.
void saveAll(DataStore& store, GlobalPrefsStore& prefs, IndexPageStore& indexPage) {
    store.savePadsForQuit();
    // The result is dereferenced unchecked, so the store must already hold workspace-0. Callers
    // run fill and then loadStoredState before coming here.
    store.setWorkspacePrefs(*store.workspacePrefs("workspace-0"));
    prefs.setAutoMute(prefs.globalPrefs().autoMute);
    indexPage.setSearchEngine(indexPage.indexPagePrefs().searchEngine);
}

struct Setup {
    NoRecipes recipes;
    NoFetch fetcher;
    IdleScheduler scheduler;
};

// The defaults are filled once outside the loop, while the documents and stores are built anew in
// each iteration. The time thus includes their construction and destruction as well as the load.
void BM_LoadFourDocuments(benchmark::State& state) {
    MemoryUserDefaults defaults;
    fill(defaults);
    Setup s;
    for (auto _ : state) {
        StoredDocuments documents(defaults, s.scheduler);
        GlobalPrefsStore prefs(documents);
        IndexPageStore indexPage(documents, s.recipes);
        DataStore store(documents, s.recipes, s.scheduler, s.fetcher);
        benchmark::DoNotOptimize(tav::loadStoredState(store, prefs, indexPage));
    }
    // Throughput is based on the pad document alone; the other three add to the time but not to
    // the byte count.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(defaults.data("padInfos")->size()));
}
BENCHMARK(BM_LoadFourDocuments)->Unit(benchmark::kMillisecond);

// Loading happens once, before timing starts. The loop then measures only saves, which end in
// memory rather than on disk.
void BM_EncodeFourDocuments(benchmark::State& state) {
    MemoryUserDefaults defaults;
    fill(defaults);
    Setup s;
    StoredDocuments documents(defaults, s.scheduler);
    GlobalPrefsStore prefs(documents);
    IndexPageStore indexPage(documents, s.recipes);
    DataStore store(documents, s.recipes, s.scheduler, s.fetcher);
    tav::loadStoredState(store, prefs, indexPage);
    for (auto _ : state)
        saveAll(store, prefs, indexPage);
}
BENCHMARK(BM_EncodeFourDocuments)->Unit(benchmark::kMillisecond);

// Includes the temporary file, fsync and rename of every document.
void BM_SaveFourDocumentsToDisk(benchmark::State& state) {
    gchar* dir = g_dir_make_tmp("tav-bench-XXXXXX", nullptr);
    FileUserDefaults defaults(dir);
    fill(defaults);
    Setup s;
    StoredDocuments documents(defaults, s.scheduler);
    GlobalPrefsStore prefs(documents);
    IndexPageStore indexPage(documents, s.recipes);
    DataStore store(documents, s.recipes, s.scheduler, s.fetcher);
    tav::loadStoredState(store, prefs, indexPage);
    for (auto _ : state)
        saveAll(store, prefs, indexPage);
    // g_rmdir removes only an empty directory, so the four documents have to go first.
    for (const char* key : {"padInfos", "workspaceInfos", "globalPrefs", "indexPagePrefs"})
        defaults.remove(key);
    g_rmdir(dir);
    g_free(dir);
}
BENCHMARK(BM_SaveFourDocumentsToDisk)->Unit(benchmark::kMillisecond);

// Each iteration makes both lookups, so the reported time is their sum. They ask for the last
// workspace filled in and one from the middle.
void BM_PadQueries(benchmark::State& state) {
    MemoryUserDefaults defaults;
    fill(defaults);
    Setup s;
    StoredDocuments documents(defaults, s.scheduler);
    GlobalPrefsStore prefs(documents);
    IndexPageStore indexPage(documents, s.recipes);
    DataStore store(documents, s.recipes, s.scheduler, s.fetcher);
    tav::loadStoredState(store, prefs, indexPage);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.mainPad("workspace-199"));
        benchmark::DoNotOptimize(store.padCount("workspace-100"));
    }
}
BENCHMARK(BM_PadQueries)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
