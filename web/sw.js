// The offline copy of the site: every file is asked of the network first (a new build is seen at once)
// and kept. When the network has not answered within NETWORK_MS, or cannot be reached, the kept copy
// answers and the network's answer, when it comes, refreshes the copy for the next visit; after one such
// wait the kept copy answers at once for a while, so a server that takes connections and never answers
// costs one wait, not one per file. VERSION and FILES are filled in by the build.
'use strict';
const VERSION = '__VERSION__';
const FILES = __FILES__;
const CACHE = 'orbalune-' + VERSION;
const NETWORK_MS = 2000;
const SLOW_FOR_MS = 60000;
let slowUntil = 0;  // until then the network is taken as not answering

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('orbalune-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const network = fetch(request).then(async (response) => {
    slowUntil = 0;
    if (response.ok) await caches.open(CACHE).then((cache) => cache.put(request, response.clone()));
    return response;
  });
  const kept = caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true }));
  event.waitUntil(network.catch(() => null));   // the copy is refreshed even after the kept one answered
  event.respondWith(new Promise((resolve) => {
    let answered = false;
    const answer = (response) => { if (!answered && response) { answered = true; resolve(response); } };
    const fromCopy = () => kept.then(answer);
    const timer = setTimeout(() => { slowUntil = Date.now() + SLOW_FOR_MS; fromCopy(); },
                             Date.now() < slowUntil ? 0 : NETWORK_MS);
    network.then((response) => { clearTimeout(timer); answer(response); },
                 () => { clearTimeout(timer); kept.then((copy) => answer(copy || Response.error())); });
  }));
});
