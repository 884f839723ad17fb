#pragma once
// Whether a page whose sign-in the engine gave up before the user answered it is loaded again to ask once more:
// on a loaded machine the engine has given up a page's first tries by itself, but an engine that gives up every
// try is not asked for ever.
#include <string>

namespace tav {

class SignInRetries {
  public:
    static constexpr int kMostInARow = 3;

    // The engine gave up the unanswered sign-in of the address: true = load it again now. Loads of another
    // address start the count in a row over.
    bool askAgain(const std::string& address);
    // The user answered a sign-in: the count starts over.
    void answered() { inARow_ = 0; }
    // The times the address was loaded again in a row.
    int inARow() const { return inARow_; }

  private:
    std::string address_;
    int inARow_ = 0;
};

} // namespace tav
