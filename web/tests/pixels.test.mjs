// The canvas holds skribel-render's picture pixel for pixel: the samples and generated lists, at
// device ratios 1, 1.5 and 2, with the grid's settings typed into the fields.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { serve } from './server.mjs';
import { canvasPixels, freshProfile, openPage, removeProfile, startBrowser } from './browser.mjs';
import { assertSamePixels, generatedList, kSite, kSourceDir, renderedPicture, scratchFolder } from './fixtures.mjs';

let server, profile, browser, scratch, page;
before(async () => {
  server = await serve(kSite);
  profile = freshProfile();
  browser = await startBrowser(profile);
  scratch = scratchFolder();
  page = await openPage(browser, server.url);
});
after(async () => {
  await browser.close();
  await server.close();
  removeProfile(profile);
  scratch.remove();
});

const kPanel1Width = 282;
const kStatusBarHeight = 19;
const kLayoutFields = { leCX: '500', leCY: '400', leP1: '20' };

// Draws `list` (the text, or the file at `file` opened as the window opens it) with the drawing area
// width x height at `ratio` (the window resized, or moved to another screen), `grid` typed into the
// fields, as the same page would for a pupil who does one after the other.
async function pagePicture({ list, file, width, height, ratio, grid }) {
  await page.evaluate(() => document.getElementById('failureBox').close());
  await page.setViewport({ width: width + kPanel1Width, height: height + kStatusBarHeight, deviceScaleFactor: ratio });
  if (file) {
    const bytes = [...readFileSync(file)];
    await page.evaluate((b) => window.skribel.openListBytes(new Uint8Array(b)), bytes);
  } else {
    await page.evaluate((text) => window.skribel.setListText(text), list);
  }
  for (const [id, text] of Object.entries({ ...kLayoutFields, ...grid?.fields })) {
    await page.$eval(`#${id}`, (field, value) => {
      field.disabled = false;
      field.value = value;
      field.dispatchEvent(new Event('input'));
    }, text);
  }
  if (await page.$eval('#CheckBoxCnt', (box) => box.checked) !== Boolean(grid?.autoCentre)) await page.click('#CheckBoxCnt');
  await page.click('#Button1');
  const picture = await canvasPixels(page);
  assert.deepEqual(page.errors, []);
  picture.failureShown = await page.$eval('#failureBox', (box) => box.open);
  return picture;
}

function settingsOf(grid) {
  if (!grid) return undefined;
  return `[Form1]\r\nleCX_Text=${grid.fields.leCX}\r\nleCY_Text=${grid.fields.leCY}\r\nleP1_Text=${grid.fields.leP1}\r\n` +
    `CheckBoxCnt_Checked=${grid.autoCentre ? 'TRUE' : 'FALSE'}\r\n`;
}

const cases = [
  { name: 'boat', file: 'samples/boat.txt' },
  { name: 'fish', file: 'samples/fish.txt', width: 333, height: 257 },
  { name: 'house', file: 'samples/house.txt', grid: { fields: { leCX: '120', leCY: '500', leP1: '13' } } },
  { name: 'generated', list: generatedList(1, 400) },
  { name: 'generated, auto-centred, scale 7', list: generatedList(2, 400), width: 517, height: 389,
    grid: { fields: { leCX: '1', leCY: '2', leP1: '7' }, autoCentre: true } },
  { name: 'a failing line after figures', list: '0;0\n5;5\n\n3;3;2\nabc\n7;7\n', fails: true },
  { name: 'a failing grid setting', list: '0;0\n5;5\n', grid: { fields: { leCX: '1,5', leCY: '2', leP1: '20' } }, fails: true },
];

for (const ratio of [1, 1.5, 2]) {
  for (const c of cases) {
    test(`${c.name} at ratio ${ratio}`, async () => {
      const width = c.width ?? 791;
      const height = c.height ?? 765;
      let listPath;
      if (c.file) listPath = join(kSourceDir, c.file);
      else writeFileSync(listPath = scratch.path('list.txt'), c.list);
      const expected = renderedPicture(scratch, listPath, { width, height, ratio, settings: settingsOf(c.grid) });
      const actual = await pagePicture({ ...c, file: c.file && listPath, width, height, ratio });
      assertSamePixels(actual, expected, `${c.name} at ratio ${ratio}`);
      assert.equal(actual.failureShown, Boolean(c.fails));
    });
  }
}
