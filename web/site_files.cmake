# Every file of the built site, as the service worker caches it and the
# Debian package installs it; the sources in web/, the build's in web/wasm/.
set(site_sources index.html style.css app.js core.js fields.js history.js storage.js offline.js sw.js
  manifest.webmanifest)
set(site_built wasm/sovelo.mjs wasm/sovelo.wasm wasm/example.json wasm/icon.svg)
