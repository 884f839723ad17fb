(function () {
    var handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.TAV_EDITABLE_FOCUS_HANDLER;
    if (!handler) return;
    var textTypes = ['text', 'search', 'url', 'tel', 'email', 'password', 'number'];
    function editable(element) {
        if (document.designMode === 'on') return true;
        if (!element) return false;
        var tag = element.localName;
        if (tag === 'textarea') return !element.readOnly && !element.disabled;
        if (tag === 'input') return textTypes.indexOf(element.type) >= 0 && !element.readOnly && !element.disabled;
        // A frame's own copy of this script speaks for what the frame holds.
        if (tag === 'iframe' || tag === 'frame') return false;
        if (tag === 'embed' || tag === 'object') return true;
        return element.isContentEditable === true;
    }
    var last = null;
    function post(now) {
        if (now === last) return;
        last = now;
        handler.postMessage(now);
    }
    function tell() { post(document.hasFocus() && editable(document.activeElement)); }
    document.addEventListener('focusin', tell, true);
    // A field can take the keyboard before its window is active, when the page still says no; the first key
    // typed there corrects it before the next one is decided.
    document.addEventListener('keydown', tell, true);
    // Told at once: a key typed next must not find the old answer.
    document.addEventListener('focusout', function (event) { post(editable(event.relatedTarget)); }, true);
    window.addEventListener('focus', tell, true);
    window.addEventListener('blur', function (event) {
        if (event.target !== window) return;
        last = null;
        post(false);
    }, true);
    // A new top document starts afresh; a frame loading beside the keyboard's place has nothing to say.
    if (window === window.top || document.hasFocus()) tell();
})();
