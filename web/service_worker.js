'use strict';
// Keeps the site for use without a network: every file of the page is
// stored at the first visit; each request then goes to the network first, so
// a new build is seen at once, and to the stored copy when the network fails.
const store = 'volutrix-site';
const files = ['./', 'index.html', 'page.js', 'menu_bar.js', 'scroll_bar.js', 'message_boxes.js', 'curve_panels.js', 'close_curve.js', 'page.css',
               'study_panel.js', 'study_panel.css',
               'volutrix.js', 'volutrix.wasm', 'volutrix.svg', 'help/volutrix.html'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(store).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(store).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true }).then((stored) => stored || Response.error())));
});
