// The index page: favourites and a search field. It renders only from window.indexPagePrefs, which the
// program sets (followed by an "indexpageprefs" event) after every change, and asks the program for work
// only through its script messages. Data from the prefs never becomes markup or a navigation target.
(function () {
  "use strict";

  var DEFAULT_ENGINE = "google";
  var favouritesList = null;
  var lastAddedID = null;

  // The program hears the page through an event its own script world listens for; frames cannot send it.
  function post(name, body) {
    document.dispatchEvent(new CustomEvent("tavloren-message", { detail: JSON.stringify({ name: name, body: body }) }));
  }

  function text(value) {
    return typeof value === "string" ? value : "";
  }

  function currentPrefs() {
    var raw = window.indexPagePrefs;
    var prefs = { searchEngine: "", favRecipes: [] };
    if (!raw || typeof raw !== "object") return prefs;
    prefs.searchEngine = text(raw.searchEngine);
    if (Array.isArray(raw.favRecipes)) {
      raw.favRecipes.forEach(function (entry) {
        if (!entry || typeof entry !== "object" || text(entry.domainID) === "") return;
        prefs.favRecipes.push({
          domainID: entry.domainID,
          title: text(entry.title),
          icon: text(entry.icon),
          url: text(entry.url)
        });
      });
    }
    return prefs;
  }

  function isWebAddress(value) {
    try {
      var url = new URL(value);
      return (url.protocol === "https:" || url.protocol === "http:") && url.hostname !== "";
    } catch (error) {
      return false;
    }
  }

  // Only web and inline images; "favicon" means the site's own favicon.ico.
  function iconSource(favourite) {
    var icon = favourite.icon;
    if (icon === "favicon") return isWebAddress(favourite.url) ? new URL(favourite.url).origin + "/favicon.ico" : "";
    if (/^data:image\//i.test(icon)) return icon;
    if (/^https?:/i.test(icon) && isWebAddress(icon)) return icon;
    return "";
  }

  function displayTitle(favourite) {
    return favourite.title !== "" ? favourite.title : favourite.domainID;
  }

  function initialOf(title) {
    var first = Array.from(title.trim())[0];
    return first ? first.toUpperCase() : "?";
  }

  // A calm colour per site so letter tiles are told apart at a glance.
  function hueOf(value) {
    var hash = 0;
    for (var i = 0; i < value.length; i++) hash = (hash * 31 + value.charCodeAt(i)) % 360;
    return hash;
  }

  function letterTile(holder, title, seed) {
    holder.textContent = "";
    var letter = document.createElement("span");
    letter.className = "letter";
    letter.textContent = initialOf(title);
    letter.style.setProperty("--tile-hue", String(hueOf(seed)));
    holder.appendChild(letter);
  }

  function makeIcon(favourite) {
    var holder = document.createElement("span");
    holder.className = "icon";
    var source = iconSource(favourite);
    if (source === "") {
      letterTile(holder, displayTitle(favourite), favourite.domainID);
      return holder;
    }
    var image = document.createElement("img");
    image.alt = "";
    image.decoding = "async";
    image.referrerPolicy = "no-referrer";
    image.addEventListener("error", function () {
      letterTile(holder, displayTitle(favourite), favourite.domainID);
    });
    image.src = source;
    holder.appendChild(image);
    return holder;
  }

  function makeFavourite(favourite) {
    var item = document.createElement("li");
    item.className = "tile";
    item.dataset.domainId = favourite.domainID;

    var button = document.createElement("button");
    button.type = "button";
    button.className = "tile-button";
    button.title = favourite.url !== "" ? displayTitle(favourite) + "\n" + favourite.url : displayTitle(favourite);
    button.appendChild(makeIcon(favourite));

    var label = document.createElement("span");
    label.className = "title";
    label.textContent = displayTitle(favourite);
    button.appendChild(label);

    button.addEventListener("click", function () {
      post("openWorkspace", { domainID: favourite.domainID, url: favourite.url });
    });
    button.addEventListener("contextmenu", function (event) {
      event.preventDefault();
      post("popupEditRecipeMenu", { domainID: favourite.domainID });
    });
    item.appendChild(button);

    var more = document.createElement("button");
    more.type = "button";
    more.className = "tile-more";
    more.title = "Edit or delete";
    more.setAttribute("aria-label", "Edit or delete " + displayTitle(favourite));
    more.addEventListener("click", function (event) {
      event.stopPropagation();
      post("popupEditRecipeMenu", { domainID: favourite.domainID });
    });
    item.appendChild(more);
    return item;
  }

  function makeAddTile() {
    var item = document.createElement("li");
    item.className = "tile add-tile";
    var button = document.createElement("button");
    button.type = "button";
    button.className = "tile-button";
    button.id = "add-button";
    button.title = "Add a favourite";
    var icon = document.createElement("span");
    icon.className = "icon plus";
    button.appendChild(icon);
    var label = document.createElement("span");
    label.className = "title";
    label.textContent = "Add";
    button.appendChild(label);
    button.addEventListener("click", showAddPanel);
    item.appendChild(button);
    return item;
  }

  function engineFor(id) {
    var engines = Array.isArray(window.__tvSearchEngines) ? window.__tvSearchEngines : [];
    var found = null;
    engines.forEach(function (engine) {
      if (engine.id === id) found = engine;
    });
    if (found) return found;
    engines.forEach(function (engine) {
      if (!found && engine.id === DEFAULT_ENGINE) found = engine;
    });
    return found || { id: DEFAULT_ENGINE, name: "Google", queryURL: "https://www.google.com/search?q=" };
  }

  function renderEngine(engine) {
    var mark = document.getElementById("engine-mark");
    if (mark.dataset.engine === engine.id) return;
    mark.dataset.engine = engine.id;
    mark.textContent = "";
    var image = document.createElement("img");
    image.alt = "";
    image.addEventListener("error", function () {
      mark.textContent = initialOf(engine.name);
    });
    image.src = "../images/" + engine.id + "-Icon.png";
    mark.appendChild(image);
    var query = document.getElementById("query");
    query.placeholder = "Search with " + engine.name;
    query.dataset.engine = engine.id;
  }

  function render(hint) {
    var prefs = currentPrefs();
    renderEngine(engineFor(prefs.searchEngine));

    if (hint && hint.needAdd === true && typeof hint.domainID === "string") lastAddedID = hint.domainID;
    favouritesList.textContent = "";
    prefs.favRecipes.forEach(function (favourite) {
      var item = makeFavourite(favourite);
      if (favourite.domainID === lastAddedID) item.classList.add("just-added");
      favouritesList.appendChild(item);
    });
    lastAddedID = null;
    favouritesList.appendChild(makeAddTile());
    document.getElementById("empty").hidden = prefs.favRecipes.length > 0;
  }

  function search(event) {
    event.preventDefault();
    var query = document.getElementById("query");
    var words = query.value.trim();
    if (words === "") return;
    var engine = engineFor(currentPrefs().searchEngine);
    var host = new URL(engine.queryURL).hostname.replace(/^www\./, "");
    post("openWorkspace", { domainID: host, url: engine.queryURL + encodeURIComponent(words) });
    query.value = "";
  }

  // What the user typed as a favourite: an http(s) address as typed, or a host (with or without a port)
  // that gets https.
  function favouriteAddress(typed) {
    var value = typed.trim();
    if (value === "" || /\s/.test(value)) return null;
    // "host:8080" names a port, not a scheme.
    var hasScheme = /^[a-z][a-z0-9+.-]*:\/\//i.test(value) || /^[a-z][a-z0-9+.-]*:(?!\d+(\/|$))/i.test(value);
    if (!hasScheme) value = "https://" + value;
    if (!isWebAddress(value)) return null;
    var url = new URL(value);
    if (url.hostname.indexOf(".") < 0 && url.hostname !== "localhost") return null;
    return url;
  }

  var ADDRESS_ERROR = "Enter a web address that starts with http or https, or a host name.";

  function showAddError(message) {
    var error = document.getElementById("add-error");
    error.textContent = message;
    error.hidden = false;
  }

  function showAddPanel() {
    var panel = document.getElementById("add-panel");
    panel.hidden = false;
    document.getElementById("add-error").hidden = true;
    var input = document.getElementById("add-address");
    input.value = "";
    input.focus();
  }

  function hideAddPanel() {
    document.getElementById("add-panel").hidden = true;
  }

  function addFavourite(event) {
    event.preventDefault();
    var url = favouriteAddress(document.getElementById("add-address").value);
    if (!url) {
      showAddError(ADDRESS_ERROR);
      return;
    }
    var domainID = url.hostname.toLowerCase().replace(/^www\./, "");
    // One favourite per site: the program would keep the one it has and change nothing.
    var existing = currentPrefs().favRecipes.filter(function (favourite) {
      return favourite.domainID === domainID;
    })[0];
    if (existing) {
      showAddError(displayTitle(existing) + " (" + domainID + ") is already a favourite.");
      return;
    }
    post("addRecipe", { domainID: domainID, url: url.href });
    hideAddPanel();
  }

  window.toggleOnDragBlur = function (path) {
    document.getElementById("drag-path").textContent = typeof path === "string" ? path : "";
    document.getElementById("drag-blur").hidden = false;
  };

  window.toggleOffDragBlur = function () {
    document.getElementById("drag-blur").hidden = true;
  };

  window.addEventListener("indexpageprefs", function (event) {
    if (favouritesList) render(event);
  });

  document.addEventListener("DOMContentLoaded", function () {
    favouritesList = document.getElementById("favourites");
    document.getElementById("search").addEventListener("submit", search);
    document.getElementById("engine-button").addEventListener("click", function () {
      post("toggleSearchEngineMenu", {});
    });
    document.getElementById("open-file").addEventListener("click", function () {
      post("openLocalFile", {});
    });
    document.getElementById("add-panel").addEventListener("submit", addFavourite);
    document.getElementById("add-cancel").addEventListener("click", hideAddPanel);
    document.addEventListener("keydown", function (event) {
      if (event.key === "Escape") hideAddPanel();
    });
    render(null);
  });
})();
