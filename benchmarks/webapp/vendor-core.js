// The helpers app.js uses. benchmarks/side-by-side.sh appends a few hundred KB of generated modules to
// this file as vendor.js, as a real app ships a large bundle that is parsed and partly run at start.
"use strict";
window.vendor = (() => {
  function h(tag, attributes, ...children) {
    const element = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes || {})) if (value) element.setAttribute(name, value);
    for (const child of children)
      if (child !== "") element.append(child instanceof Node ? child : document.createTextNode(String(child)));
    return element;
  }
  const format = {
    time: seconds => new Date(seconds * 1000).toISOString().slice(11, 16),
    text: text => text.replace(/\s+/g, " ").trim(),
  };
  const tables = new Map();
  const store = {
    put(table, key, value) {
      if (!tables.has(table)) tables.set(table, new Map());
      const rows = tables.get(table);
      rows.set(key, value);
      if (rows.size > 1000) rows.delete(rows.keys().next().value);
    },
    get: (table, key) => tables.get(table)?.get(key),
  };
  return { h, format, store, modules: {} };
})();
