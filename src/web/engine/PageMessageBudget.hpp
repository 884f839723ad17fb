#pragma once
// What one view's pages may make the program read. Reading a message takes the main loop's time, so a page
// that posts more often, or more text, than the index page and the notes ever need is held to a rate: what
// it posts past that is dropped unread. Each message costs one of the count and, once read, its length in
// text; the text may run the budget into debt, which later messages wait out, so a page cannot push more
// than the burst past the bound however it sizes its messages.
#include <cstddef>

namespace tav {

class PageMessageBudget {
  public:
    // The index page's requests and the notes are a few KiB at most (a favourite's icon within the text
    // bound, a note's texts cut to what a desktop notification shows), a few at a time.
    struct Limits {
        double messagesPerSecond = 20;
        double messageBurst = 40;
        double bytesPerSecond = 256 * 1024;
        double byteBurst = 512 * 1024;
    };

    PageMessageBudget() : PageMessageBudget(Limits{}) {}
    explicit PageMessageBudget(Limits limits);

    // Whether a message arriving at `nowSeconds` (any steady clock) may be read. Times never run backwards.
    bool admit(double nowSeconds);
    // What reading an admitted message cost, in bytes of its text.
    void spend(std::size_t bytes);

  private:
    void refill(double nowSeconds);

    Limits limits_;
    double messages_;
    double bytes_;
    double last_ = 0;
    bool started_ = false;
};

} // namespace tav
