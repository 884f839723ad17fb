// The body of a function of `token`, run in the message world of a view's top document.
if (typeof window.TAV_VIEW_TOKEN === 'string') return;
window.TAV_VIEW_TOKEN = token;
if (typeof window.TAV_VIEW_TOKEN_TOLD === 'function') window.TAV_VIEW_TOKEN_TOLD();
