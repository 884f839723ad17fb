// The body of an async function of `titleBound` and `bodyBound`: every note the page's worker registrations
// list, its texts cut to those bounds.
const cut = (text, bound) => {
    if (text.length <= bound) return [text, true];
    let head = text.slice(0, bound);
    const last = head.charCodeAt(head.length - 1);
    if (last >= 0xD800 && last <= 0xDBFF) head = head.slice(0, -1);
    return [head, false];
};
const notes = [];
const workers = navigator.serviceWorker;
if (workers)
    for (const registration of await workers.getRegistrations())
        for (const note of await registration.getNotifications()) {
            const [title, titleWhole] = cut(note.title, titleBound), [body, bodyWhole] = cut(note.body, bodyBound);
            notes.push([title, body, note.tag, titleWhole, bodyWhole]);
        }
return JSON.stringify(notes);
