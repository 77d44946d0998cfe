// The list's files as the window reads and writes them, through a file input and a download where
// the browser has no file picker: windows-1251, UTF-8 and UTF-16 read by their marks, written back
// as the window writes koord.txt; and the picture saved as PNG and SVG with skribel-render's pixels
// and lines.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { serve } from './server.mjs';
import { freshProfile, openPage, removeProfile, startBrowser } from './browser.mjs';
import { assertSamePixels, kRender, kSite, renderedPicture, scratchFolder } from './fixtures.mjs';
import { decodePng } from './png.mjs';

let server, profile, browser, page, scratch, downloads, session;
before(async () => {
  server = await serve(kSite);
  profile = freshProfile();
  browser = await startBrowser(profile);
  scratch = scratchFolder();
  downloads = scratch.path('downloads');
  session = await browser.target().createCDPSession();
  // Each download lands under its id; the name the page gives it comes with its start.
  await session.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true });
  page = await openPage(browser, server.url, { withoutFilePickers: true });
});
after(async () => {
  await browser.close();
  await server.close();
  removeProfile(profile);
  scratch.remove();
});

const cp1251 = (() => {
  const decoder = new TextDecoder('windows-1251');
  const table = new Map();
  for (let b = 0; b < 256; ++b) table.set(decoder.decode(Uint8Array.of(b)), b);
  return (text) => Buffer.from([...text].map((c) => table.get(c)));
})();

async function runMenuCommand(command, on = '#picture') {
  await page.click(on, { button: 'right' });
  await page.click(`#menu [data-command="${command}"]`);
}

// The bytes of the download that start() sets off, once it is whole, and the name the page gave it.
async function downloaded(start) {
  const finished = new Promise((resolve) => {
    let name;
    const began = (event) => {
      name = event.suggestedFilename;
    };
    const progress = (event) => {
      if (event.state !== 'completed') return;
      session.off('Browser.downloadWillBegin', began);
      session.off('Browser.downloadProgress', progress);
      resolve({ name, bytes: readFileSync(join(downloads, event.guid)) });
    };
    session.on('Browser.downloadWillBegin', began);
    session.on('Browser.downloadProgress', progress);
  });
  await start();
  return finished;
}

const kText = 'Домик\r\n\r\n0;0\r\n6,5;4\r\n-0,5;4;1,5';
const utf16be = (text) => Buffer.from(text, 'utf16le').swap16();
const cases = [
  { name: 'windows-1251', bytes: cp1251(kText), text: kText },
  { name: 'UTF-8 with its mark', bytes: Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from(kText)]), text: kText },
  { name: 'UTF-16 LE with its mark', bytes: Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(kText, 'utf16le')]), text: kText },
  { name: 'UTF-16 BE with its mark', bytes: Buffer.concat([Buffer.from([0xfe, 0xff]), utf16be(kText)]), text: kText },
  // Without a mark the bytes are windows-1251's, as the window reads them, and go back unchanged.
  { name: 'UTF-8 without a mark', bytes: Buffer.from(kText), text: new TextDecoder('windows-1251').decode(Buffer.from(kText)) },
  { name: 'lone CR and LF CR', bytes: cp1251('1;1\r2;2\n\r3;3'), text: '1;1\r\n2;2\r\n\r\n3;3' },
];

test('a list file opened in each encoding shows its characters and is saved back as the window saves it', async () => {
  for (const c of cases) {
    const file = scratch.path('список.txt');
    writeFileSync(file, c.bytes);
    const [chooser] = await Promise.all([page.waitForFileChooser(), runMenuCommand('open', '#Memo1')]);
    await chooser.accept([file]);
    await page.waitForFunction((t) => window.skribel.listText() === t, { timeout: 5000 }, c.text.replace(/\r\n/g, '\n'))
      .catch(async () => assert.fail(`${c.name}: ${JSON.stringify(await page.evaluate(() => [window.skribel.listText(), document.getElementById('failureText').textContent]))} ${page.errors}`));
    const saved = await downloaded(() => runMenuCommand('saveList', '#Memo1'));
    assert.deepEqual(saved, { name: 'список.txt', bytes: cp1251(c.text) }, c.name);
  }
  assert.deepEqual(page.errors, []);
});

test('the picture saved as PNG and SVG is skribel-render\'s', { skip: !kRender }, async () => {
  const list = '0;0\n5;5\n5;0\n\n-3;-3;2\n2,5;-7,25\n';
  const listPath = scratch.path('list.txt');
  writeFileSync(listPath, list);
  await page.evaluate((t) => window.skribel.setListText(t), list);
  await page.click('#Button1');
  const png = await downloaded(() => runMenuCommand('savePng'));
  assert.equal(png.name, 'рисунок.png');
  assertSamePixels(decodePng(png.bytes), renderedPicture(scratch, listPath, { width: 791, height: 765, ratio: 1 }), 'saved PNG');
  const svg = await downloaded(() => runMenuCommand('saveSvg'));
  const rendered = scratch.path('rendered.svg');
  execFileSync(kRender, ['--size', '791x765', '--decimal-separator', ',', listPath, rendered]);
  assert.deepEqual({ name: svg.name, text: svg.bytes.toString() }, { name: 'рисунок.svg', text: readFileSync(rendered, 'utf8') });
});
