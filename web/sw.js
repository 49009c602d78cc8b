// The service worker of the browser build: it keeps the site's files in a cache of its own, so
// that the game starts without the network after the first visit.
//
// ./dev (web_build) writes the build's hash and the site's files, each with the hash of its
// own content, into the two lines below. A new build is a new sw.js, which the page asks the
// browser to look for each time it starts. It fills a new cache, taking each file whose hash
// has not changed from the cache it already has and fetching only the others, then waits: the
// page hands it the game at the next stage select, once the progress is saved (web/shell.html),
// and reloads. The saved game lives in IndexedDB, which this file never touches.
const BUILD = "unbuilt";
const FILES = { "./": "" };

const PREFIX = "depthrun-";
const CACHE = PREFIX + BUILD;
const HASH_HEADER = "X-Depthrun-Hash";

// The first 16 hex digits of the SHA-256 of a body, as ./dev names a file's content.
async function contentHash(body) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", body));
  return Array.from(digest.slice(0, 8), (b) => b.toString(16).padStart(2, "0")).join("");
}

// The copy kept in the cache: the body as the browser got it (already unpacked from the
// server's gzip), its content type and its hash, without the encoding and length of the
// gzipped transfer.
function keptCopy(body, type, hash) {
  return new Response(body, { headers: { "Content-Type": type || "application/octet-stream", [HASH_HEADER]: hash } });
}

// A copy of `file` with this content that a cache of this site already holds: an older
// build's (marked with its hash), or what the page fetched itself on a first visit, before
// there was a worker, and kept in "depthrun-page" (checked against the hash).
async function alreadyHeld(file, hash) {
  for (const name of await caches.keys()) {
    if (!name.startsWith(PREFIX) || name === CACHE) continue;
    const response = await (await caches.open(name)).match(file, { ignoreSearch: true });
    if (!response) continue;
    const marked = response.headers.get(HASH_HEADER);
    if (marked && marked !== hash) continue;
    const body = await response.arrayBuffer();
    if (marked === hash || (await contentHash(body)) === hash) {
      return keptCopy(body, response.headers.get("Content-Type"), hash);
    }
  }
  return null;
}

// The file from the network: first as the HTTP cache holds it (the page fetched it a moment
// ago), and past that cache when that copy is not this build's.
async function fetched(file, hash) {
  for (const cache of ["force-cache", "reload"]) {
    const response = await fetch(new Request(file, { cache }));
    if (!response.ok) throw new Error(`${file}: ${response.status}`);
    const body = await response.arrayBuffer();
    if ((await contentHash(body)) === hash) return keptCopy(body, response.headers.get("Content-Type"), hash);
  }
  throw new Error(`${file}: the server holds another build`);
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const files = Object.entries(FILES);
    // One copy per content: "./" and index.html are the same file.
    const copies = new Map();
    for (const [file, hash] of files) {
      if (!copies.has(hash)) copies.set(hash, (async () => (await alreadyHeld(file, hash)) || fetched(file, hash))());
    }
    await Promise.all(files.map(async ([file, hash]) => cache.put(file, (await copies.get(hash)).clone())));
  })());
});

// The page says when the new build may take over: at stage select, with the progress saved.
self.addEventListener("message", (event) => {
  if (event.data && event.data.type === "start-new-build") self.skipWaiting();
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
