(function () {
    var posted = window.TAV_WORKER_POSTED_AT = new Map();
    document.addEventListener('TAV_WORKER_POST_EVENT', function (event) {
        var worker = String(event.detail);
        posted.delete(worker);
        posted.set(worker, Date.now());
        // Any page can tell of posts; a few dozen workers are far more than a site runs.
        if (posted.size > 64) posted.delete(posted.keys().next().value);
    }, true);
    var handlers = window.webkit && window.webkit.messageHandlers;
    if (!handlers) return;
    var limit = TAV_MAX_MESSAGE_CHARACTERS;
    var perSecond = TAV_MESSAGES_PER_SECOND, burst = TAV_MESSAGE_BURST, textPerSecond = TAV_TEXT_PER_SECOND, textBurst = TAV_TEXT_BURST;
    var messages = burst, text = textBurst, last = performance.now(), dropped = 0, telling = false;
    var waiting = [];
    function send(handler, envelope) {
        envelope.view = window.TAV_VIEW_TOKEN;
        handler.postMessage(envelope);
    }
    window.TAV_VIEW_TOKEN_TOLD = function () {
        var held = waiting;
        waiting = [];
        held.forEach(function (entry) { send(entry[0], entry[1]); });
    };
    function tell(report) {
        var told = handlers.pushNotification || handlers.openWorkspace;
        if (told && typeof window.TAV_VIEW_TOKEN === 'string') send(told, report);
    }
    function admit(length) {
        var now = performance.now();
        if (now > last) {
            messages = Math.min(burst, messages + (now - last) / 1000 * perSecond);
            text = Math.min(textBurst, text + (now - last) / 1000 * textPerSecond);
            last = now;
        }
        if (messages >= 1 && text > 0) {
            messages -= 1;
            text -= length;
            return true;
        }
        ++dropped;
        if (!telling) {
            telling = true;
            setTimeout(function () {
                telling = false;
                tell({origin: window.location.origin, dropped: dropped});
                dropped = 0;
            }, 1000);
        }
        return false;
    }
    document.addEventListener('tavloren-message', function (event) {
        var detail = event.detail, message;
        if (typeof detail !== 'string') return;
        if (detail.length > limit) {
            if (admit(0)) tell({origin: window.location.origin, refused: detail.length});
            return;
        }
        if (!admit(detail.length)) return;
        try { message = JSON.parse(detail); } catch (e) { return; }
        if (!message || typeof message.name !== 'string') return;
        var handler = handlers[message.name];
        if (!handler || typeof handler.postMessage !== 'function') return;
        var envelope = {origin: window.location.origin, body: message.body === undefined ? null : message.body};
        if (typeof window.TAV_VIEW_TOKEN === 'string') return send(handler, envelope);
        if (waiting.length < burst) waiting.push([handler, envelope]);
        else ++dropped;
    }, true);
})();
