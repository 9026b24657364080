// The game's files for offline play. tools/build-web.sh fills in the build's version (made from
// the files' contents) and the list of its files. Each build has a cache of its own, filled whole
// at install; a new one takes over only when no page runs the old one, so a page never mixes the
// files of two builds, and the old cache is then deleted. Everything else (the account server's
// requests) goes to the network as it is, failing as it would with no service worker.
"use strict";
const VERSION = "@VERSION@";
const CACHE = "bricks-" + VERSION;
const FILES = [@FILES@];

self.addEventListener("install", (event) => {
    // cache: "no-cache" asks the server whether what the page has just loaded is still the
    // build's (the same ETag: a short 304) rather than taking the whole build over the wire twice.
    event.waitUntil(caches.open(CACHE).then((cache) =>
        cache.addAll(FILES.map((f) => new Request(f, {cache: "no-cache"})))));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((n) => n.startsWith("bricks-") && n !== CACHE)
                                          .map((n) => caches.delete(n))))
        .then(() => self.clients.claim()));
});

// The page asks for this when it finds a newer build waiting before it has started the game.
self.addEventListener("message", (event) => {
    if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET") return;
    const url = new URL(request.url);
    if (url.origin !== location.origin) return;
    const scope = new URL(self.registration.scope);
    const name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
    const key = name === "" || name === "index.html" ? "./" : name;
    if (key === null || !FILES.includes(key)) return;
    event.respondWith(caches.open(CACHE).then((cache) => cache.match(key)).then((hit) => hit || fetch(request)));
});
