#pragma once
// Every live pad at once, in the order they were made: what the menu's mute and cookie rows ask of them.
namespace tav {

class AllPads {
  public:
    virtual ~AllPads() = default;

    virtual void updateMuteOfAllPads() = 0;
    virtual void reloadAllPads() = 0;
};

} // namespace tav
