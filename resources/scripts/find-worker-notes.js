// The body of an async function of `notes`, JSON text of [title, body, title whole, body whole] for each note
// asked about: which of them the page's worker registrations list, with the tag and when the page last posted
// to the worker that lists each.
const asked = JSON.parse(notes);
const postedTo = window.TAV_WORKER_POSTED_AT instanceof Map ? window.TAV_WORKER_POSTED_AT : new Map();
const tags = asked.map(() => null), posted = asked.map(() => null);
const workers = navigator.serviceWorker;
if (!workers) return JSON.stringify({tags, posted});
const whole = new Map(), cut = [];
asked.forEach((note, i) => {
    if (note[2] && note[3]) {
        const key = note[0] + "\0" + note[1];
        if (!whole.has(key)) whole.set(key, []);
        whole.get(key).push(i);
    } else {
        cut.push(i);
    }
});
const matches = (text, head, whole) => whole ? text === head : text.startsWith(head);
for (const registration of await workers.getRegistrations()) {
    const worker = registration.active || registration.waiting || registration.installing;
    const at = worker && postedTo.has(worker.scriptURL) ? postedTo.get(worker.scriptURL) : null;
    // The first worker to list a note is the one that showed it, and the page's post to that worker counts.
    const list = (i, note) => {
        if (tags[i] !== null) return;
        tags[i] = note.tag;
        posted[i] = at;
    };
    for (const note of await registration.getNotifications()) {
        for (const i of whole.get(note.title + "\0" + note.body) || []) list(i, note);
        for (const i of cut) {
            const [title, body, titleWhole, bodyWhole] = asked[i];
            if (matches(note.title, title, titleWhole) && matches(note.body, body, bodyWhole)) list(i, note);
        }
    }
}
return JSON.stringify({tags, posted});
