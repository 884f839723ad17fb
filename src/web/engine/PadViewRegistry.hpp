#pragma once
// Which pad an engine view shows. The engine hands some parts nothing but a view (a download names only the
// view it started in); they look the pad up here instead of knowing the pad's view class. Entries are not
// owned: a view adds itself when it is made and removes itself before it goes, so the registry outlives them.
#include <map>
#include <optional>
#include <string>

typedef struct _WebKitWebView WebKitWebView;

namespace tav {

class WebRecords;

// What a pad's view tells the parts that find it through the registry or its pool.
class RegisteredPad {
  public:
    virtual const std::string& padID() const = 0;
    virtual std::optional<std::string> padURL() const = 0;
    virtual const WebRecords& records() const = 0;

  protected:
    ~RegisteredPad() = default;
};

class PadViewRegistry {
  public:
    void add(WebKitWebView* view, const RegisteredPad& pad) { pads_[view] = &pad; }
    void remove(WebKitWebView* view) { pads_.erase(view); }
    // Null for a view no pad made (or one already gone).
    const RegisteredPad* padOf(WebKitWebView* view) const;

  private:
    std::map<const WebKitWebView*, const RegisteredPad*> pads_;
};

} // namespace tav
