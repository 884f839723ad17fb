(function () {
    if (window.Notification) return;
    var titles = [];
    var cycle = null;
    var index = 0;
    function stopCycling() {
        if (cycle !== null) { clearInterval(cycle); cycle = null; }
        if (titles.length > 0) document.title = titles[0];
        titles = [];
        index = 0;
    }
    function startCycling(title) {
        if (titles.length === 0) titles.push(document.title);
        else if (cycle !== null && titles.indexOf(document.title) < 0) titles[0] = document.title;
        titles.push(title);
        if (cycle !== null) return;
        cycle = setInterval(function () {
            index = (index + 1) % titles.length;
            document.title = titles[index];
        }, 1000);
    }
    function onUserActivity() {
        if (cycle === null && titles.length === 0) return;
        stopCycling();
        if (window.external && typeof window.external.msSiteModeClearIconOverlay === 'function')
            window.external.msSiteModeClearIconOverlay();
    }
    ['focus', 'scroll', 'click'].forEach(function (name) { window.addEventListener(name, onUserActivity); });
    function text(value) { return value === undefined || value === null ? '' : String(value); }
    var Shim = function (message, options) {
        if (!(this instanceof Shim)) return new Shim(message, options);
        options = options || {};
        this.title = message ? String(message) : text(options.title);
        this.body = text(options.body);
        this.icon = text(options.icon);
        this.lang = text(options.lang);
        this.tag = text(options.tag);
        this.onclick = function () {};
        this.onclose = function () {};
        var self = this;
        this.close = function () { stopCycling(); self.onclose(); };
        startCycling(this.title);
        document.dispatchEvent(new CustomEvent('tavloren-message', {detail: JSON.stringify({name: 'pushNotification', body: {
            id: String(Math.floor(Math.random() * 100000)), title: this.title, tag: this.tag, body: this.body,
            iconurl: this.icon, type: 0, origin: text(options.origin), lang: this.lang, dir: text(options.dir)
        }})}));
    };
    Shim.requestPermission = function (callback) { if (typeof callback === 'function') callback('granted'); };
    Shim.permission = 'granted';
    window.Notification = Shim;
})();
