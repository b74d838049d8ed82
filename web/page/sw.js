// Keeps the page's own files, so that it opens and converts offline once
// it has been loaded: each file from the server while it answers (so that
// a new build is seen at once), else as this build's were kept.  web/build
// names the build below, so that a new one is kept anew.
"use strict";
const build = "rawfont-page";

self.addEventListener("install", (ev) => {
	ev.waitUntil(caches.open(build).then((c) => c.addAll(["./", "index.html", "style.css", "page.js", "worker.js",
		"run.js", "rawfont.js", "rawfont.wasm"])).then(() => self.skipWaiting()));
});
self.addEventListener("activate", (ev) => {
	ev.waitUntil(caches.keys().then((keys) => Promise.all(keys.filter((k) => k !== build).map((k) => caches.delete(k))))
		.then(() => self.clients.claim()));
});
self.addEventListener("fetch", (ev) => {
	if (ev.request.method !== "GET" || new URL(ev.request.url).origin !== self.location.origin) return;
	ev.respondWith(fetch(ev.request).catch(() => caches.open(build).then((c) => c.match(ev.request))
		.then((r) => r || Response.error())));
});
