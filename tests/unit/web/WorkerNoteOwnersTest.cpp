// Which workspace owns a note a service worker showed by itself when the pages of several list it: a table
// of candidates and the workspaces the user had in front, in that order.
#include "web/notifications/WorkerNoteOwners.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace tav;

namespace {

using Candidate = WorkerNoteOwners::Candidate;

struct OwnerCase {
    const char* name;
    std::vector<Candidate> candidates;
    // Workspaces the user had in front, oldest first.
    std::vector<std::string> inFront;
    std::optional<std::size_t> owner;
};

void PrintTo(const OwnerCase& c, std::ostream* os) { *os << c.name; }

class WorkerNoteOwnerRule : public testing::TestWithParam<OwnerCase> {};

TEST_P(WorkerNoteOwnerRule, ChoosesTheWorkspace) {
    const auto& c = GetParam();
    WorkerNoteOwners owners;
    for (const auto& workspaceID : c.inFront)
        owners.inFront(workspaceID);
    EXPECT_EQ(owners.choose(c.candidates), c.owner);
}

Candidate shows(const std::string& id, std::optional<double> posted = std::nullopt) {
    return {.workspaceID = id, .showsNotes = true, .lastPosted = posted};
}
Candidate badgeOnly(const std::string& id, std::optional<double> posted = std::nullopt) {
    return {.workspaceID = id, .showsNotes = false, .lastPosted = posted};
}

INSTANTIATE_TEST_SUITE_P(
    Table, WorkerNoteOwnerRule,
    testing::Values(OwnerCase{"NoCandidate", {}, {}, std::nullopt}, OwnerCase{"OneCandidate", {badgeOnly("A")}, {}, 0},
                    OwnerCase{"ThePageThatPostedToTheWorker", {shows("A"), shows("B", 5)}, {"A"}, 1},
                    OwnerCase{"ThePageThatPostedLast", {shows("A", 9), shows("B", 5)}, {"B"}, 0},
                    OwnerCase{"ThePosterEvenWhenItShowsOnlyBadges", {shows("A"), badgeOnly("B", 5)}, {"A"}, 1},
                    // The fault this rule mends: the first in creation order showed badges only, and the note was lost.
                    OwnerCase{"OneThatShowsNotesOverTheFirst", {badgeOnly("A"), shows("B")}, {}, 1},
                    OwnerCase{"OfThoseThatShowNotesTheOneInFrontLast",
                              {shows("A"), shows("B"), badgeOnly("C")},
                              {"A", "C", "B"},
                              1},
                    OwnerCase{"OneInFrontOverOneNeverInFront", {shows("A"), shows("B")}, {"B"}, 1},
                    OwnerCase{"InFrontAgainCountsAsLast", {shows("A"), shows("B")}, {"A", "B", "A"}, 0},
                    OwnerCase{"ShowingNotesOverBeingInFront", {badgeOnly("A"), shows("B")}, {"A"}, 1},
                    OwnerCase{"WithoutAnyShowingNotesTheOneInFrontLast", {badgeOnly("A"), badgeOnly("B")}, {"B"}, 1},
                    OwnerCase{"OfEqualsTheFirst", {shows("A"), shows("B")}, {}, 0}));

} // namespace
