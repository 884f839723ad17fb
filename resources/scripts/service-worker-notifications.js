(function () {
    var W = window.ServiceWorker;
    if (typeof W === 'function' && typeof W.prototype.postMessage === 'function') {
        var post = W.prototype.postMessage;
        W.prototype.postMessage = function () {
            var worker = '';
            try { worker = String(this.scriptURL); } catch (e) {}
            document.dispatchEvent(new CustomEvent('TAV_WORKER_POST_EVENT', {detail: worker}));
            return post.apply(this, arguments);
        };
    }
    var R = window.ServiceWorkerRegistration, N = window.Notification;
    if (typeof R !== 'function' || typeof N !== 'function' || typeof R.prototype.showNotification !== 'function')
        return;
    // Held until closed, so a note of the page stays clickable.
    var open = new Set();
    R.prototype.showNotification = function (title, options) {
        var registration = this, args = arguments.length;
        return new Promise(function (resolve) {
            if (args < 1) throw new TypeError('Not enough arguments');
            if (!registration.active) throw new TypeError('Registration does not have an active worker');
            if (N.permission !== 'granted') throw new TypeError('Registration does not have notification permission');
            // Actions belong to worker notifications alone; a page's notification refuses them.
            var own = {};
            if (options) for (var key in options) if (key !== 'actions') own[key] = options[key];
            var note = new N(String(title), own);
            open.add(note);
            note.addEventListener('close', function () { open.delete(note); });
            note.addEventListener('click', function () { window.focus(); });
            resolve();
        });
    };
})();
