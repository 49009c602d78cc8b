// The service worker of the browser build: it keeps the site's files in a cache of its own, so
// that the game starts without the network after the first visit.
//
// ./dev (web_build) writes the build's content hash and the list of the site's files into the
// two lines below. A new build is a new sw.js, which the browser finds when the page starts: it
// fills a new cache, takes over at once and deletes the caches of older builds, so the next
// start plays the new build. The saved game lives in IndexedDB, which this file never touches.
const BUILD = "unbuilt";
const FILES = ["./"];

const PREFIX = "depthrun-";
const CACHE = PREFIX + BUILD;

// The files as the page gets them: the server may send them gzipped, and the browser has
// already unpacked the body, so the copy keeps only the content type and drops the encoding
// and length of the gzipped transfer.
async function fetchForCache(file) {
  const response = await fetch(new Request(file, { cache: "reload" }));
  if (!response.ok) throw new Error(`${file}: ${response.status}`);
  const headers = { "Content-Type": response.headers.get("Content-Type") || "application/octet-stream" };
  return new Response(await response.arrayBuffer(), { headers });
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const responses = await Promise.all(FILES.map(fetchForCache));
    await Promise.all(FILES.map((file, i) => cache.put(file, responses[i])));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// Only GET requests for this site's own folder are answered, from the cache when it holds
// them (the page's query, such as ?trace, does not matter); anything else goes to the network
// untouched and is not cached.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || !request.url.startsWith(self.registration.scope)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const path = new URL(request.url).pathname;
    const key = request.mode === "navigate" || path.endsWith("/") ? "./" : request;
    return (await cache.match(key, { ignoreSearch: true })) || fetch(request);
  })());
});
