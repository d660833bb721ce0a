// Keeps one build of the page for offline play. Every file of a build sits in a cache named
// after the build; the page asks for its files by its own build's name, so a page never gets
// a file of another build. A new build installs beside the old one and takes over when the
// page that runs has everything it needs (it says so), so it shows on the next launch.
"use strict";
var BUILD = "@BUILD@";
var FILES = [@FILE_LIST@];
var PREFIX = "scooptoss-";

self.addEventListener("install", function (event) {
  // The page has put in what it downloaded of this build; the rest comes from the network.
  event.waitUntil(caches.open(PREFIX + BUILD).then(function (cache) {
    return Promise.all(FILES.map(function (f) {
      return cache.match(f).then(function (hit) {
        return hit || cache.add(new Request(f, { cache: "reload" }));
      });
    }));
  }));
});

// Builds older than the one that ran before this go: a page still open may run that one.
self.addEventListener("activate", function (event) {
  event.waitUntil(caches.open(PREFIX + "last").then(function (last) {
    return last.match("build").then(function (r) { return r ? r.text() : ""; }).then(function (previous) {
      var keep = [PREFIX + BUILD, PREFIX + previous, PREFIX + "last"];
      return caches.keys().then(function (names) {
        return Promise.all(names.filter(function (n) {
          return n.indexOf(PREFIX) === 0 && keep.indexOf(n) < 0;
        }).map(function (n) { return caches.delete(n); }));
      }).then(function () { return last.put("build", new Response(BUILD)); });
    });
  }));
});

self.addEventListener("message", function (event) {
  if (event.data === "take over") self.skipWaiting();
});

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET") return;
  var url = new URL(request.url);
  if (url.origin !== location.origin) return;
  // The page itself is this build's; a file names the build of the page that asks.
  var build = url.searchParams.get("build") || BUILD;
  var key = request.mode === "navigate" ? "index.html" : url.pathname.replace(/^.*\//, "") || "index.html";
  event.respondWith(caches.open(PREFIX + build).then(function (cache) {
    return cache.match(key);
  }).then(function (hit) {
    return hit || fetch(request);
  }));
});
