// The window as a page: it wires the controls to the core in the worker and turns the core's
// results into page elements and pixels on the canvas. Everything the picture is made of (the
// parse, the plane, the figures, the failures and their texts) comes from the core.
import { ListBox } from './listBox.js';
import { KeptFile, readFile, writeFile } from './storage.js';
import { CoreWorker } from './coreWorker.js';
import { openListFile, saveFile } from './files.js';

const kPanel1Width = 282;
const kStatusBarHeight = 19;
// How long typing may go on before the list is written to the browser's storage.
const kListSaveDelayMs = 200;
// From this many added lines on, an edit hands the core the whole text instead of its lines.
const kLinesForWholeText = 65536;

const element = (id) => document.getElementById(id);
const picture = element('picture');
const fields = [element('leCX'), element('leCY'), element('leP1')];
const CheckBoxCnt = element('CheckBoxCnt');
const statusMessage = element('statusMessage');
const failureBox = element('failureBox');

const core = new CoreWorker(new Worker('worker.js'));
let Memo1;
let keptList;

// The decimal symbol of the user's language, as the window takes it from the regional settings.
function decimalSeparator() {
  const part = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((p) => p.type === 'decimal');
  return part ? part.value : ',';
}

// --- the failure message box and the status bar ------------------------------------------------

let shownStatus = ''; // what showStatus put there, to be taken away only by whoever put it

function showStatus(text) {
  shownStatus = text;
  statusMessage.textContent = text;
}

function clearStatus(text) {
  if (shownStatus === text) showStatus('');
}

// The failure box, modal: while it is open the page takes no other input; OK gives the focus back.
function showFailure(text) {
  if (failureBox.open) return;
  element('failureText').textContent = text;
  failureBox.showModal();
  element('failureOk').focus();
}

// --- the picture ---------------------------------------------------------------------------------

function areaSize() {
  return {
    width: Math.max(0, window.innerWidth - kPanel1Width),
    height: Math.max(0, window.innerHeight - kStatusBarHeight),
  };
}

let drawing = null; // the drawing in the worker, if one runs
let drawAgain = false;
let lastDrawn = null; // { ratio } of the picture on the canvas
let failingLineShown = '';

// Button1Click: draws the picture from the controls as they are now. A request while a drawing
// runs draws once more after it, from the controls as they are then.
function Button1Click() {
  if (drawing) {
    drawAgain = true;
    return drawing;
  }
  drawing = (async () => {
    const { width, height } = areaSize();
    const ratio = window.devicePixelRatio || 1;
    const result = await core.call('draw', { width, height, ratio });
    picture.width = result.width;
    picture.height = result.height;
    picture.style.width = `${result.width / ratio}px`;
    picture.style.height = `${result.height / ratio}px`;
    if (result.width > 0 && result.height > 0) {
      picture.getContext('2d').putImageData(new ImageData(result.pixels, result.width, result.height), 0, 0);
    }
    lastDrawn = { ratio };
    document.body.dataset.drawn = String(Number(document.body.dataset.drawn || 0) + 1);
    if (result.failure) {
      if (result.failure.line >= 0 && result.failure.line < Memo1.lineCount()) {
        Memo1.markFailingLine(result.failure.line);
        failingLineShown = `Строка ${result.failure.line + 1}`;
        showStatus(failingLineShown);
      }
      showFailure(result.failure.text);
    }
  })().finally(() => {
    drawing = null;
    if (drawAgain) {
      drawAgain = false;
      Button1Click();
    }
  });
  return drawing;
}

// The point under the mouse, as a device pixel of the picture.
function devicePixelOf(event) {
  const ratio = lastDrawn ? lastDrawn.ratio : 1;
  return { x: Math.floor(event.offsetX * ratio), y: Math.floor(event.offsetY * ratio), ratio };
}

let pointerShown = '';
let clickAddsPoints = false;

async function showPointerAt(event) {
  if (!lastDrawn) return;
  const { text } = await core.call('pointAt', { ...devicePixelOf(event), asLine: false });
  if (text === null) {
    clearStatus(pointerShown);
    return;
  }
  pointerShown = text;
  showStatus(text);
}

async function addPointAt(event) {
  if (!lastDrawn) return;
  const { text } = await core.call('pointAt', { ...devicePixelOf(event), asLine: true });
  if (text === null) return;
  Memo1.appendLine(text, event.shiftKey);
  Button1Click();
}

// --- the grid fields -------------------------------------------------------------------------------

function gridNow() {
  return {
    centreX: fields[0].value,
    centreY: fields[1].value,
    scale: fields[2].value,
    autoCentre: CheckBoxCnt.checked,
  };
}

// The grid goes to the core and into settings.ini at every change, as the window's close would save
// it: a page may be killed at any moment.
async function gridChanged() {
  const { settings } = await core.call('grid', gridNow());
  if (settings) await writeFile('settings.ini', settings);
}

// leCX and leCY, with their labels, are enabled exactly when CheckBoxCnt is unchecked.
function keepCentreFieldsInStep() {
  for (const field of fields.slice(0, 2)) {
    field.disabled = CheckBoxCnt.checked;
    element(`${field.id}Label`).classList.toggle('disabled', CheckBoxCnt.checked);
  }
}

function CheckBoxCntClick() {
  keepCentreFieldsInStep();
  gridChanged();
  Button1Click();
}

// --- the files -------------------------------------------------------------------------------------

// A list file's bytes into the box, read as the window reads koord.txt, as one edit that undo takes back.
async function openListBytes(bytes) {
  const { text } = await core.call('decodeListFile', { bytes });
  Memo1.replaceText(text);
}

async function openList() {
  const bytes = await openListFile();
  if (bytes) await openListBytes(bytes);
}

async function saveListAs() {
  const { bytes } = await core.call('encodeListFile', { text: Memo1.text() });
  await saveFile(bytes, 'список.txt', 'text/plain', 'Списки координат', '.txt');
}

// The picture as skribel-render draws it: at ratio 1, for the drawing area's size.
async function savePicture(format) {
  const { width, height } = areaSize();
  if (format === 'svg') {
    const { bytes } = await core.call('svg', { width, height, ratio: 1 });
    await saveFile(bytes, 'рисунок.svg', 'image/svg+xml', 'Рисунок SVG', '.svg');
    return;
  }
  const result = await core.call('draw', { width, height, ratio: 1 });
  const canvas = document.createElement('canvas');
  canvas.width = result.width;
  canvas.height = result.height;
  canvas.getContext('2d').putImageData(new ImageData(result.pixels, result.width, result.height), 0, 0);
  const blob = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
  await saveFile(new Uint8Array(await blob.arrayBuffer()), 'рисунок.png', 'image/png', 'Рисунок PNG', '.png');
}

// --- the menu of the picture and the list ------------------------------------------------------------

const menu = element('menu');
const commands = {
  open: openList,
  saveList: saveListAs,
  savePng: () => savePicture('png'),
  saveSvg: () => savePicture('svg'),
  clickPoints: () => {
    clickAddsPoints = !clickAddsPoints;
    menu.querySelector('[data-command="clickPoints"]').setAttribute('aria-checked', String(clickAddsPoints));
  },
};

function showMenu(x, y) {
  menu.hidden = false;
  menu.style.left = `${Math.min(x, window.innerWidth - menu.offsetWidth)}px`;
  menu.style.top = `${Math.min(y, window.innerHeight - menu.offsetHeight)}px`;
  menu.querySelector('button').focus();
}

function hideMenu() {
  menu.hidden = true;
}

// A command's failure (a file that cannot be read or written) is shown in the failure box.
function runCommand(name) {
  hideMenu();
  Promise.resolve(commands[name]()).catch((error) => {
    if (error && error.name === 'AbortError') return; // the user closed the file picker
    showFailure(String(error && error.message ? error.message : error));
  });
}

// --- start ---------------------------------------------------------------------------------------------

async function start() {
  Memo1 = new ListBox(element('Memo1'), {
    onEdit: (edit) => {
      // A new text (an opened file, a large paste) goes over whole: one string, not a line each.
      if (edit.added.length > kLinesForWholeText) core.call('list', { text: Memo1.text() });
      else core.call('edit', edit);
      keptList.schedule();
    },
    onMarkRemoved: () => clearStatus(failingLineShown),
  });
  keptList = new KeptFile('koord.txt', () => Memo1.text(), kListSaveDelayMs);

  // FormCreate: the list; then the show: the settings, restored into the fields.
  const [storedList, storedSettings] = await Promise.all([readFile('koord.txt'), readFile('settings.ini')]);
  const restored = await core.call('start', { separator: decimalSeparator(), settings: storedSettings });
  if (typeof storedList === 'string') Memo1.setText(storedList);
  await core.call('list', { text: Memo1.text() });
  [fields[0].value, fields[1].value, fields[2].value] = [restored.centreX, restored.centreY, restored.scale];
  CheckBoxCnt.checked = restored.autoCentre;
  keepCentreFieldsInStep();
  await core.call('grid', gridNow());
  if (restored.failure) showFailure(restored.failure);
  Memo1.focus();

  element('Button1').addEventListener('click', () => Button1Click());
  CheckBoxCnt.addEventListener('change', CheckBoxCntClick);
  for (const field of fields) field.addEventListener('input', gridChanged);
  new ResizeObserver(() => Button1Click()).observe(element('drawingArea'));
  matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => Button1Click());
  window.addEventListener('languagechange', async () => {
    await core.call('separator', { separator: decimalSeparator() });
    Button1Click();
  });

  picture.addEventListener('mousemove', showPointerAt);
  picture.addEventListener('mouseleave', () => clearStatus(pointerShown));
  picture.addEventListener('click', (event) => {
    if (clickAddsPoints) addPointAt(event);
  });
  for (const place of [picture, element('Memo1')]) {
    place.addEventListener('contextmenu', (event) => {
      event.preventDefault();
      showMenu(event.clientX, event.clientY);
    });
  }
  menu.addEventListener('click', (event) => {
    const command = event.target.closest('[data-command]');
    if (command) runCommand(command.dataset.command);
  });
  document.addEventListener('mousedown', (event) => {
    if (!menu.hidden && !menu.contains(event.target)) hideMenu();
  });
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && !menu.hidden) hideMenu();
    const key = event.key.toLowerCase();
    if (event.ctrlKey && key === 'o' && !event.shiftKey) {
      event.preventDefault();
      runCommand('open');
    } else if (event.ctrlKey && event.shiftKey && key === 's') {
      event.preventDefault();
      runCommand('saveList');
    } else if (event.ctrlKey && !event.shiftKey && key === 's') {
      event.preventDefault();
      runCommand('savePng');
    }
  });
  // The list is written at once when the page goes away or out of sight.
  const flushList = () => keptList.flush();
  window.addEventListener('pagehide', flushList);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') flushList();
  });

  await Button1Click();
  window.skribel.firstPictureMs = performance.now();
  document.body.dataset.ready = 'true';
  if ('serviceWorker' in navigator && location.protocol !== 'file:') navigator.serviceWorker.register('sw.js');
}

// The page's hooks for its tests and benchmarks: the list box's text and a redraw to wait for.
window.skribel = {
  listText: () => Memo1.text(),
  setListText: (text) => Memo1.replaceText(text),
  openListBytes,
  markedLine: () => Memo1.markedLine(),
  setCursor: (line, column) => Memo1.setCursor(line, column),
  draw: () => Button1Click(),
  flushList: () => keptList.flush(),
  idle: () => core.idle(),
};

start();
