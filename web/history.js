// The project's edits, one step each, for undo and redo. Consecutive edits
// of one field (typing a figure key by key) make one step, as on the desktop.
export class edit_history {
  constructor(project) {
    this.project = project;
    this.done = [];
    this.undone = [];
    this.last_field = null;
    this.saved = project;
  }

  // The project as it stands is the one last saved or opened.
  mark_saved() { this.saved = this.project; }
  unsaved() { return this.project !== this.saved; }

  // Takes the new project; field names what changed, null for a whole-project change.
  apply(project, field = null) {
    if (!(field !== null && field === this.last_field && this.done.length > 0))
      this.done.push(this.project);
    this.project = project;
    this.undone = [];
    this.last_field = field;
  }

  // Ends the merging of a field's keystrokes: the next edit is a step of its own.
  close_step() {
    this.last_field = null;
  }

  can_undo() { return this.done.length > 0; }
  can_redo() { return this.undone.length > 0; }

  undo() { return this.#step(this.done, this.undone); }
  redo() { return this.#step(this.undone, this.done); }

  // One step back (from done to undone) or forth.
  #step(from, to) {
    if (from.length === 0) return false;
    to.push(this.project);
    this.project = from.pop();
    this.last_field = null;
    return true;
  }
}

// A copy of the project with the value at path ("chimney.1.zones.heated")
// set, or removed when value is undefined; the original is not changed.
export function with_value(project, path, value) {
  const copy = structuredClone(project);
  const keys = path.split('.');
  let at = copy;
  for (const key of keys.slice(0, -1)) {
    if (at[key] === undefined || at[key] === null) at[key] = {};
    at = at[key];
  }
  const last = keys[keys.length - 1];
  if (value === undefined) {
    if (Array.isArray(at)) at.splice(Number(last), 1);
    else delete at[last];
  } else {
    at[last] = value;
  }
  return copy;
}

export function value_at(project, path) {
  return path.split('.').reduce((at, key) => (at === undefined || at === null ? undefined : at[key]), project);
}

// The page's place of a core message's place: "chimney[1].zones" → "chimney.1.zones".
export function place_of_message(message) {
  const colon = message.indexOf(': ');
  if (colon < 0) return null;
  const place = message.slice(0, colon);
  return /^[a-z_]+(\[\d+\]|\.[a-z_0-9]+)*$/.test(place) ? place.replace(/\[(\d+)\]/g, '.$1') : null;
}
