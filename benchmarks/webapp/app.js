// Renders the chat from the vendor bundle's helpers, then polls for new messages as a chat client does.
"use strict";
(() => {
  const { h, format, store } = window.vendor;
  const people = Array.from({ length: 12 }, (_, i) => ({ name: "user" + i, avatar: "images/avatar" + i + ".png" }));
  const channels = Array.from({ length: 40 }, (_, i) => ({ name: "channel-" + i, unread: (i * 7) % 5 }));

  const channelList = document.getElementById("channels");
  channels.forEach((channel, i) => {
    channelList.append(h("a", { href: "#" + channel.name, class: i === 0 ? "active" : "" }, "# " + channel.name,
      channel.unread ? h("span", { class: "unread" }, String(channel.unread)) : ""));
  });
  const memberList = document.getElementById("members");
  people.forEach((person, i) => {
    memberList.append(h("div", { class: i % 3 ? "online" : "" }, h("img", { src: person.avatar, alt: "" }),
      person.name));
  });

  const list = document.getElementById("messages");
  const maxMessages = 150;
  function addMessage(message) {
    const person = people[message.id % people.length];
    store.put("messages", message.id, message);
    list.append(h("li", {}, h("img", { src: person.avatar, alt: "" }),
      h("div", {}, h("span", { class: "who" }, message.from), h("span", { class: "when" }, format.time(message.id)),
        h("p", {}, format.text(message.text)),
        h("div", { class: "reactions" }, ...[1, 2, 3].slice(0, message.id % 4).map(n => h("span", {}, "+" + n))))));
    while (list.children.length > maxMessages) list.firstElementChild.remove();
  }
  for (let i = 0; i < 120; ++i)
    addMessage({ id: i, from: people[i % people.length].name, text: "Earlier message " + i + " about the plan for the week" });
  list.scrollTop = list.scrollHeight;

  const status = document.getElementById("status");
  async function poll() {
    try {
      const response = await fetch("/api/messages", { cache: "no-store" });
      (await response.json()).forEach(addMessage);
      status.textContent = "updated " + format.time(Date.now() / 1000);
    } catch (error) {
      status.textContent = "offline";
    }
  }
  setInterval(poll, 4000);

  // Visible as soon as the app has rendered; loaded once the pictures are in too.
  document.getElementById("ready-marker").hidden = false;
  window.addEventListener("load", () => {
    status.textContent = "connected";
    fetch("/loaded", { cache: "no-store" }).catch(() => {});
  });
})();
