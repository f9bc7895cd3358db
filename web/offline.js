// The page offline: a service worker (sw.js) keeps every file of this
// version, so that after one visit the page opens with no network. A newer
// version waits beside the running one until the user takes it; the page then
// reloads once, its project kept, and says so.
const UPDATED_KEY = 'sovelo.updated';

export function watch_for_new_version(say) {
  if (!('serviceWorker' in navigator)) return;
  if (sessionStorage.getItem(UPDATED_KEY) !== null) {
    sessionStorage.removeItem(UPDATED_KEY);
    say('Sovelo è stato aggiornato: questa è la nuova versione, il progetto è quello di prima.');
  }
  navigator.serviceWorker.register('sw.js').then((registration) => {
    if (registration.waiting && navigator.serviceWorker.controller) offer(registration.waiting);
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed' && navigator.serviceWorker.controller) offer(worker);
      });
    });
  }, () => { /* no offline copy (a host without HTTPS): the page works online as before */ });
}

function offer(worker) {
  const bar = document.getElementById('update');
  bar.hidden = false;
  document.getElementById('update_button').addEventListener('click', () => {
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      sessionStorage.setItem(UPDATED_KEY, '1');
      location.reload();
    }, { once: true });
    worker.postMessage('activate');
  }, { once: true });
}
