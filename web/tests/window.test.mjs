// The window's behaviour in the page: the failure box with the window's texts and the failing
// line's mark, typing with the full-stop rule, the auto-centring box and the centre fields, the
// coordinates under the pointer.
import { test, before, after, beforeEach } from 'node:test';
import assert from 'node:assert/strict';
import { serve } from './server.mjs';
import { freshProfile, openPage, removeProfile, startBrowser } from './browser.mjs';
import { kSite } from './fixtures.mjs';

let server, profile, browser, page;
before(async () => {
  server = await serve(kSite);
  profile = freshProfile();
  browser = await startBrowser(profile);
  page = await openPage(browser, server.url);
});
after(async () => {
  await browser.close();
  await server.close();
  removeProfile(profile);
});

async function setField(id, text) {
  await page.$eval(`#${id}`, (field, value) => {
    field.value = value;
    field.dispatchEvent(new Event('input'));
  }, text);
}

beforeEach(async () => {
  await page.evaluate(() => document.getElementById('failureBox').close());
  if (await page.$eval('#CheckBoxCnt', (box) => box.checked)) await page.click('#CheckBoxCnt');
  await page.evaluate(() => document.getElementById('failureBox').close());
  for (const [id, text] of [['leCX', '500'], ['leCY', '400'], ['leP1', '20']]) await setField(id, text);
  await page.evaluate(() => window.skribel.setListText(''));
});

const shown = () => page.evaluate(async () => {
  await window.skribel.idle();
  const box = document.getElementById('failureBox');
  return {
    open: box.open,
    text: document.getElementById('failureText').textContent,
    status: document.getElementById('statusMessage').textContent,
    marked: window.skribel.markedLine(),
  };
});

test('a failing line shows its message with the full stop, its mark and its number in the status bar', async () => {
  const cases = [
    { list: '0;0\n5;5\n\nabc;1\n7;7\n', text: "'abc' is not a valid floating point value.", line: 3 },
    { list: '1;2;3;4\n', text: "'3;4' is not a valid floating point value.", line: 0 },
    { list: '1;1\n1e400;1\n', text: 'Floating point overflow.', line: 1 },
    { list: '1;1\n2;2\n1;2;\n', text: "'' is not a valid floating point value.", line: 2 },
  ];
  for (const c of cases) {
    await page.evaluate(() => document.getElementById('failureBox').close());
    await page.evaluate((text) => window.skribel.setListText(text), c.list);
    await page.click('#Button1');
    assert.deepEqual(await shown(), { open: true, text: c.text, status: `Строка ${c.line + 1}`, marked: c.line }, c.list);
  }
  // OK closes the box; an edit of the marked line takes the mark and its status away.
  await page.click('#failureOk');
  assert.equal((await shown()).open, false);
  await page.evaluate(() => window.skribel.setCursor(2, 3));
  await page.keyboard.type('5');
  assert.deepEqual(await shown(), { open: false, text: "'' is not a valid floating point value.", status: '', marked: null });
});

test('an edit of another line moves the mark with its line', async () => {
  await page.evaluate(() => window.skribel.setListText('1;1\nx;1\n'));
  await page.click('#Button1');
  assert.deepEqual(await shown(), { open: true, text: "'x' is not a valid floating point value.", status: 'Строка 2', marked: 1 });
  await page.click('#failureOk');
  await page.evaluate(() => window.skribel.setCursor(0, 0));
  await page.keyboard.type('7;7');
  await page.keyboard.press('Enter');
  assert.equal((await shown()).marked, 2);
  assert.equal(await page.evaluate(() => window.skribel.listText()), '7;7\n1;1\nx;1\n');
});

test('a grid setting that does not convert shows its message', async () => {
  const cases = [
    { field: 'leCX', text: '1,5', message: "''1,5'' is not a valid integer value." },
    { field: 'leCY', text: '', message: "'''' is not a valid integer value." },
    { field: 'leP1', text: '99999999999', message: "''99999999999'' is not a valid integer value." },
  ];
  for (const c of cases) {
    await page.evaluate(() => document.getElementById('failureBox').close());
    await setField(c.field, c.text);
    await page.click('#Button1');
    assert.deepEqual(await shown(), { open: true, text: c.message, status: '', marked: null }, c.field);
    await setField(c.field, c.field === 'leP1' ? '20' : '400');
  }
});

test('a typed full stop becomes a comma in the list, a pasted one stays, the fields keep theirs', async () => {
  await page.evaluate(() => window.skribel.setCursor(0, 0));
  await page.keyboard.type('1.5;2.25');
  await page.keyboard.press('Enter');
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', '3.5;4\r\n5;6\r7;8');
    document.querySelector('#Memo1 .cm-content').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data }));
  });
  assert.equal(await page.evaluate(() => window.skribel.listText()), '1,5;2,25\n3.5;4\n5;6\n7;8');
  await page.click('#leP1', { clickCount: 3 });
  await page.keyboard.type('2.5');
  assert.equal(await page.$eval('#leP1', (field) => field.value), '2.5');
});

test('auto-centring greys the centre fields and their labels and draws at once', async () => {
  const state = () => page.evaluate(async () => {
    await window.skribel.idle();
    const disabled = (id) => document.getElementById(id).disabled;
    const grey = (id) => document.getElementById(id).classList.contains('disabled');
    return { fields: [disabled('leCX'), disabled('leCY'), disabled('leP1')], labels: [grey('leCXLabel'), grey('leCYLabel')],
      drawn: Number(document.body.dataset.drawn) };
  });
  const before = await state();
  await page.click('#CheckBoxCnt');
  const checked = await state();
  assert.deepEqual(checked.fields, [true, true, false]);
  assert.deepEqual(checked.labels, [true, true]);
  assert.equal(checked.drawn, before.drawn + 1);
  await page.click('#CheckBoxCnt');
  const unchecked = await state();
  assert.deepEqual([unchecked.fields, unchecked.labels], [[false, false, false], [false, false]]);
  assert.equal(unchecked.drawn, before.drawn + 2);
});

test('the status bar shows the point under the pointer, in tenths from a scale of 50', async () => {
  const cases = [
    { scale: '20', at: [500 + 3 * 20, 400 - 2 * 20], text: 'x = 3; y = 2' },
    { scale: '20', at: [500 - 9, 400 + 11], text: 'x = 0; y = -1' },
    { scale: '50', at: [500 + 25, 400 - 5], text: 'x = 0,5; y = 0,1' },
  ];
  for (const c of cases) {
    await setField('leP1', c.scale);
    await page.click('#Button1');
    await page.evaluate(() => window.skribel.idle());
    await page.mouse.move(c.at[0] + 0.5, c.at[1] + 0.5);
    await page.waitForFunction((text) => document.getElementById('statusMessage').textContent === text, { timeout: 5000, polling: 50 }, c.text)
      .catch(async () => assert.fail(`${c.text}: ${await page.$eval('#statusMessage', (e) => e.textContent)}`));
  }
  await page.mouse.move(900, 300); // over the panel: the coordinates go
  await page.waitForFunction(() => document.getElementById('statusMessage').textContent === '', { timeout: 5000, polling: 50 });
});

test('a million lines load exactly, and an edit of one of them is parsed again and drawn', async () => {
  const lines = Array.from({ length: 1000000 }, (_, i) => `${(i % 61) - 30};${(i % 37) - 18},5`);
  const text = `${lines.join('\n')}\n`;
  const exact = await page.evaluate(async (t) => {
    window.skribel.setListText(t);
    await window.skribel.draw();
    window.skribel.setCursor(600000, 0);
    return window.skribel.listText() === t;
  }, text);
  await page.keyboard.type('x');
  await page.click('#Button1');
  assert.deepEqual({ exact, ...await shown() }, { exact: true, open: true, text: `'x${lines[600000].split(';')[0]}' is not a valid floating point value.`,
    status: 'Строка 600001', marked: 600000 });
  await page.click('#failureOk');
});
