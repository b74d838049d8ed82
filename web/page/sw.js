// Keeps the page's own files, so that it opens and converts offline once
// it has been loaded: each file from the server when it answers (so that a
// new build is seen at once), else as it was last loaded.
"use strict";
const files = "rawfont-page";

self.addEventListener("install", (ev) => {
	ev.waitUntil(caches.open(files).then((c) => c.addAll(["./", "index.html", "style.css", "page.js", "worker.js",
		"run.js", "rawfont.js", "rawfont.wasm"])).then(() => self.skipWaiting()));
});
self.addEventListener("activate", (ev) => ev.waitUntil(self.clients.claim()));
self.addEventListener("fetch", (ev) => {
	if (ev.request.method !== "GET" || new URL(ev.request.url).origin !== self.location.origin) return;
	ev.respondWith(fetch(ev.request).then((r) => {
		if (r.ok) {
			const copy = r.clone();
			caches.open(files).then((c) => c.put(ev.request, copy));
		}
		return r;
	}, () => caches.match(ev.request).then((r) => r || Response.error())));
});
