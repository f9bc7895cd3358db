// The core compiled to WebAssembly, behind plain functions that take and give
// objects: the project file's JSON goes in, the core's JSON comes out.
import load_sovelo from './wasm/sovelo.mjs';

// options: what emscripten's loader takes (node hands it the .wasm's bytes).
export async function load_core(options = {}) {
  const module = await load_sovelo(options);
  const call = (name, ...args) => JSON.parse(module[name](...args));
  const text = (project) => JSON.stringify(project);
  return {
    verify: (project) => call('verify', text(project)),
    verdicts: (project) => call('verdicts', text(project)),
    report_html: (project) => call('reportHtml', text(project)),
    file_text: (project) => call('fileText', text(project)),
    // A file's text as the user opened it: read by the core, not by JavaScript.
    read_file: (file_text) => call('fileText', file_text),
    charts: (project) => call('charts', text(project)),
    size: (project) => call('size', text(project)),
    use_sections: (project, chimney_row, connector_row) =>
      call('useSections', text(project), chimney_row, connector_row),
    typed_number: (typed, field) => call('typedNumber', typed, field),
    fuels: () => call('fuels'),
  };
}
