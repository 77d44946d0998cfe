// The page's worker: the core (skribel-core.wasm) runs here, so that a long list's parse and drawing
// never hold up the page. It keeps the list's lines beside the core's parse, for the messages of
// failing lines that an edit uncovers, and answers one message at a time, in order.
/* global importScripts, createSkribelCore */
importScripts('skribel-core.js');

let core;
let lines = [''];
const ready = createSkribelCore({ listLine: (index) => lines[index] }).then((module) => {
  core = module;
});

// A JS string into the module's memory as UTF-16 units; the caller frees it.
function unitsOf(text) {
  const at = core._malloc(2 * text.length + 2);
  const units = new Uint16Array(core.HEAPU16.buffer, at, text.length);
  for (let i = 0; i < text.length; ++i) units[i] = text.charCodeAt(i);
  return at;
}

function withUnits(text, use) {
  const at = unitsOf(text);
  try {
    return use(at, text.length);
  } finally {
    core._free(at);
  }
}

// The text that an entry point handed out at `at` (null: none).
function handedText(at) {
  if (!at) return null;
  const units = new Uint16Array(core.HEAPU16.buffer, at, core._skribel_text_length());
  let text = '';
  for (let i = 0; i < units.length; i += 8192) text += String.fromCharCode.apply(null, units.subarray(i, i + 8192));
  return text;
}

function handedBytes(at) {
  return new Uint8Array(core.HEAPU8.buffer, at, core._skribel_bytes_length()).slice();
}

const kSettingsPath = '/settings.ini';

function readSettingsFile() {
  return core.FS.analyzePath(kSettingsPath).exists ? core.FS.readFile(kSettingsPath) : null;
}

const handlers = {
  // The separator of the user's language and settings.ini's bytes from the browser's storage: the
  // grid as the window restores it.
  start({ separator, settings }) {
    core._skribel_set_separator(separator.charCodeAt(0));
    if (settings) core.FS.writeFile(kSettingsPath, settings);
    const [centreX, centreY, scale, autoCentre, failure] = handedText(core._skribel_restore_settings()).split('\n');
    return { centreX, centreY, scale, autoCentre: autoCentre === '1', failure };
  },
  separator({ separator }) {
    core._skribel_set_separator(separator.charCodeAt(0));
    withUnits(lines.join('\n'), (at, length) => core._skribel_set_list(at, length));
    return {};
  },
  list({ text }) {
    lines = text.split('\n');
    withUnits(text, (at, length) => core._skribel_set_list(at, length));
    return { lineCount: core._skribel_line_count() };
  },
  // Lines [first, first + removed) of the box have become `added`.
  edit({ first, removed, added }) {
    // A spread of a pasted million lines would overflow the stack.
    if (added.length < 4096) lines.splice(first, removed, ...added);
    else lines = lines.slice(0, first).concat(added, lines.slice(first + removed));
    const joined = added.map((line) => line + '\n').join('');
    withUnits(joined, (at, length) => core._skribel_replace_lines(first, removed, at, length, added.length));
    return { lineCount: core._skribel_line_count() };
  },
  // The grid's fields as they are now; they are saved into settings.ini at once, as the window's
  // close would save them.
  grid({ centreX, centreY, scale, autoCentre }) {
    [centreX, centreY, scale].forEach((text, field) =>
      withUnits(text, (at, length) => core._skribel_set_field(field, at, length)));
    core._skribel_set_auto_centre(autoCentre ? 1 : 0);
    const failure = handedText(core._skribel_save_settings());
    return { failure, settings: readSettingsFile() };
  },
  draw({ width, height, ratio }) {
    const at = core._skribel_draw(width, height, ratio);
    const deviceWidth = core._skribel_picture_width();
    const deviceHeight = core._skribel_picture_height();
    const pixels = new Uint8ClampedArray(core.HEAPU8.buffer, at, 4 * deviceWidth * deviceHeight).slice();
    const failed = core._skribel_failed() !== 0;
    return {
      reply: {
        width: deviceWidth, height: deviceHeight, pixels,
        failure: failed ? { text: handedText(core._skribel_failure_text()), line: core._skribel_failure_line() } : null,
      },
      transfer: [pixels.buffer],
    };
  },
  pointAt({ x, y, ratio, asLine }) {
    return { text: handedText(core._skribel_point_at(x, y, ratio, asLine ? 1 : 0)) };
  },
  svg({ width, height, ratio }) {
    return { bytes: handedBytes(core._skribel_svg(width, height, ratio)) };
  },
  decodeListFile({ bytes }) {
    const at = core._malloc(bytes.length + 1);
    try {
      core.HEAPU8.set(bytes, at);
      return { text: handedText(core._skribel_decode_list_file(at, bytes.length)) };
    } finally {
      core._free(at);
    }
  },
  encodeListFile({ text }) {
    return { bytes: withUnits(text, (at, length) => handedBytes(core._skribel_encode_list_file(at, length))) };
  },
};

self.onmessage = async ({ data }) => {
  await ready;
  const { id, type } = data;
  try {
    const result = handlers[type](data);
    if (result.transfer) self.postMessage({ id, ...result.reply }, result.transfer);
    else self.postMessage({ id, ...result });
  } catch (error) {
    self.postMessage({ id, error: String(error && error.message ? error.message : error) });
  }
};
