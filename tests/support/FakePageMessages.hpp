/*
 * Turns page requests into text instead of carrying them out. The overrides append to one shared
 * list, so a test can check the arguments and also the order between different kinds of request.
 * Nothing here empties the list; a test that wants only later requests clears it first.
 */
#pragma once
// The index page's requests and the shim's notes, each written down as one line ("openWorkspace a|u").
#include "web/engine/PageMessageHandler.hpp"
#include "web/engine/WebNotificationHost.hpp"

#include <string>
#include <vector>

namespace tav::test {

class FakePageMessages : public PageMessageHandler {
  public:
    std::vector<std::string> calls;

    void openWorkspace(const std::string& domainID, const std::string& url) override {
        calls.push_back("openWorkspace " + domainID + "|" + url);
    }
    void addFavorite(const std::string& domainID, const std::string& url) override {
        calls.push_back("addFavorite " + domainID + "|" + url);
    }
    void removeFavorite(const std::string& domainID) override { calls.push_back("removeFavorite " + domainID); }
    void updateFavorite(const std::string& domainID, const std::string& title, const std::string& url,
                        const std::string& icon) override {
        // Fields are joined as they come, without escaping: ("a", "T", "u", "") is written as
        // "updateFavorite a|T|u|", with the closing bar left by the empty icon.
        calls.push_back("updateFavorite " + domainID + "|" + title + "|" + url + "|" + icon);
    }
    void openLocalFile() override { calls.push_back("openLocalFile"); }
    void toggleSearchEngineMenu() override { calls.push_back("toggleSearchEngineMenu"); }
    void popAddCustomRecipe() override { calls.push_back("popAddCustomRecipe"); }
    void popupEditRecipeMenu(const std::string& domainID) override {
        calls.push_back("popupEditRecipeMenu " + domainID);
    }
    void quit() override { calls.push_back("quit"); }
    void showPreferencesMenu() override { calls.push_back("showPreferencesMenu"); }
};

} // namespace tav::test
