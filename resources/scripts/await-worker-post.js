// The body of an async function: true once the page next posts a message to a service worker.
await new Promise(posted => document.addEventListener('TAV_WORKER_POST_EVENT', posted, {once: true}));
return true;
