// The search engines the index page offers; the same entries as resources/search-engines.json.
window.__tvSearchEngines = [
  {"id": "google", "name": "Google", "icon": "https://google.com/favicon.ico", "queryURL": "https://www.google.com/search?client=safari&q="},
  {"id": "bing", "name": "Bing", "icon": "https://www.bing.com/favicon.ico", "queryURL": "https://www.bing.com/search?q="},
  {"id": "duckduckgo", "name": "DuckDuckGo", "icon": "https://duckduckgo.com/favicon.ico", "queryURL": "https://duckduckgo.com/?q="},
  {"id": "baidu", "name": "百度", "icon": "https://www.baidu.com/favicon.ico", "queryURL": "https://www.baidu.com/s?wd="}
];
