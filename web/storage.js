// What the page keeps in the browser between visits: the project as typed
// (values the file cannot hold yet included, and the latest project the file
// held, for a save of the rest), the texts of fields that are
// not yet figures, whether it differs from the last file saved or opened, and
// the file's name. Written when the typing pauses and when the page is left;
// a browser that cannot keep it is said once, with the advice to save a file.

const KEY = 'sovelo.en13384.project';
// Where a kept text the page can no longer read is moved, rather than lost.
const UNREADABLE_KEY = 'sovelo.en13384.unreadable';
const ASKED_KEY = 'sovelo.en13384.persist_asked';
const PAUSE_MS = 400;

const ADVICE = 'Salvare il progetto in un file con «Salva» (Ctrl+S).';

export const STORAGE_FULL =
  `Il browser non ha più spazio per conservare il progetto: chiudendo o ricaricando la pagina le modifiche andrebbero perse. ${ADVICE}`;
export const STORAGE_REFUSED =
  `Il browser non consente di conservare il progetto (navigazione privata o archiviazione disattivata): chiudendo la pagina le modifiche andrebbero perse. ${ADVICE}`;
export const PERSIST_REFUSED =
  `Il browser potrebbe cancellare il progetto conservato se gli serve spazio. ${ADVICE}`;

// A project the page can draw: the sections it walks are where it expects them.
function drawable(project) {
  const segments_ok = (list) => Array.isArray(list) && list.every((s) => s && typeof s === 'object' && Array.isArray(s.wall));
  return project !== null && typeof project === 'object' && typeof project.nominal === 'object' && typeof project.site === 'object' &&
    segments_ok(project.connector) && segments_ok(project.chimney) &&
    (project.air_supply?.segments === undefined || segments_ok(project.air_supply.segments));
}

export class page_storage {
  // say(text, alarm): how the page tells the user.
  constructor(say) {
    this.say = say;
    this.timer = null;
    this.pending = null;
    this.problem_said = false;
  }

  // The kept state {project, savable, typed, unsaved, file_name}, or null for none.
  // savable: the latest project the file format held, when the project is not one.
  load() {
    let text;
    try {
      text = localStorage.getItem(KEY);
    } catch {
      this.#problem(STORAGE_REFUSED);
      return null;
    }
    if (text === null) return null;
    let kept = null;
    try {
      kept = JSON.parse(text);
    } catch { /* kept stays null */ }
    // An older page kept the project alone.
    const state = kept?.page === 1 ? kept : { project: kept, typed: {}, unsaved: true, file_name: 'progetto.json' };
    if (drawable(state.project)) return { typed: {}, file_name: 'progetto.json', ...state };
    this.#write(UNREADABLE_KEY, text);
    this.say("Il progetto conservato nel browser non ha la forma di un progetto: si riparte dall'esempio. " +
      'Il testo conservato resta nel browser, non più in uso.', true);
    return null;
  }

  // Keeps the state when the typing pauses.
  keep(state) {
    this.pending = state;
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.flush(), PAUSE_MS);
  }

  flush() {
    clearTimeout(this.timer);
    if (this.pending === null) return;
    const state = this.pending;
    this.pending = null;
    if (!this.#write(KEY, JSON.stringify({ page: 1, ...state }))) {
      // What is kept would be older than the screen: better nothing than a project that disagrees.
      try { localStorage.removeItem(KEY); } catch { /* nothing is kept either way */ }
    }
  }

  // Asks the browser to keep the site's storage; a refusal is said on the first visit only.
  async ask_persistence() {
    if (!navigator.storage?.persist) return;
    try {
      if (await navigator.storage.persisted() || await navigator.storage.persist()) return;
      if (localStorage.getItem(ASKED_KEY) !== null) return;
      localStorage.setItem(ASKED_KEY, '1');
    } catch {
      return; // a browser that keeps nothing said so at loading
    }
    this.#problem(PERSIST_REFUSED, false);
  }

  #write(key, text) {
    try {
      localStorage.setItem(key, text);
      return true;
    } catch (e) {
      this.#problem(e?.name === 'QuotaExceededError' ? STORAGE_FULL : STORAGE_REFUSED);
      return false;
    }
  }

  #problem(text, alarm = true) {
    if (this.problem_said) return;
    this.problem_said = true;
    this.say(text, alarm);
  }
}
