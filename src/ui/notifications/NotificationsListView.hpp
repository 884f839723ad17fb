#pragma once
// The list panel as its controller drives it; the controller owns the data and the panel only shows it.
#include <cstddef>
#include <functional>

namespace tav {

class NotificationsListView {
  public:
    virtual ~NotificationsListView() = default;

    // The newest note went on top.
    virtual void insertTop() = 0;
    virtual void removeAt(std::size_t index) = 0;
    virtual void removeAll() = 0;

    // Card events carry the card's index; the controller sets them when it takes the panel.
    std::function<void(std::size_t)> onCardClick;
    std::function<void(std::size_t)> onCardClose;
    std::function<void()> onClearBtnClick;
};

} // namespace tav
