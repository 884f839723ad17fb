(function () {
    var N = window.Notification;
    if (typeof N !== 'function' || typeof N.requestPermission !== 'function') return;
    var ask = N.requestPermission;
    N.requestPermission = function (callback) {
        if (N.permission !== 'granted') return ask.apply(N, arguments);
        var answer = Promise.resolve('granted');
        if (typeof callback === 'function') answer.then(callback);
        return answer;
    };
})();
