// The list and the settings outlive a killed browser: typed, written to the browser's storage,
// the browser killed without a chance to save, started again on the same profile, and found.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { serve } from './server.mjs';
import { freshProfile, openPage, removeProfile, startBrowser } from './browser.mjs';
import { kSite } from './fixtures.mjs';

const profile = freshProfile();
const serverStarted = serve(kSite);
after(async () => {
  await (await serverStarted).close();
  removeProfile(profile);
});

// What the browser's storage holds of the page's two files.
function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open('skribel', 1);
    request.onsuccess = () => {
      const files = request.result.transaction('files').objectStore('files');
      const list = files.get('koord.txt');
      const settings = files.get('settings.ini');
      settings.onsuccess = () => resolve({
        list: list.result ?? null,
        settings: settings.result ? new TextDecoder('windows-1251').decode(settings.result) : null,
      });
    };
    request.onerror = () => reject(request.error);
  }));
}

async function killed(browser) {
  const chromium = browser.process();
  const exited = new Promise((resolve) => chromium.once('exit', resolve));
  chromium.kill('SIGKILL');
  await exited;
}

const pageState = (page) => page.evaluate(() => ({
  list: window.skribel.listText(),
  fields: ['leCX', 'leCY', 'leP1'].map((id) => document.getElementById(id).value),
  autoCentre: document.getElementById('CheckBoxCnt').checked,
  centreDisabled: document.getElementById('leCX').disabled,
}));

test('a typed list and grid come back after the browser is killed', async () => {
  const { url } = await serverStarted;
  let browser = await startBrowser(profile);
  let page = await openPage(browser, url);
  await page.click('#Memo1 .cm-content');
  await page.keyboard.type('0;0\n5.5;5\n\n-3;-3;2');
  await page.click('#leP1', { clickCount: 3 });
  await page.keyboard.type('25');
  await page.click('#CheckBoxCnt');
  const typed = { list: '0;0\n5,5;5\n\n-3;-3;2', fields: ['500', '400', '25'], autoCentre: true, centreDisabled: true };
  assert.deepEqual(await pageState(page), typed);
  // Written within moments of the typing, without the page being closed.
  await page.waitForFunction(async () => {
    const list = await new Promise((resolve) => {
      const request = indexedDB.open('skribel', 1);
      request.onsuccess = () => {
        const get = request.result.transaction('files').objectStore('files').get('koord.txt');
        get.onsuccess = () => resolve(get.result);
      };
    });
    return list === window.skribel.listText();
  }, { timeout: 5000, polling: 100 });
  const stored = await storedFiles(page);
  assert.equal(stored.list, typed.list);
  assert.match(stored.settings, /^\[Form1\]\r\nFormVersion=0\r\nleCX_Text=500\r\nleCY_Text=400\r\nleP1_Text=25\r\nCheckBoxCnt_Checked=TRUE\r\n/);
  await killed(browser);

  browser = await startBrowser(profile);
  try {
    page = await openPage(browser, url);
    assert.deepEqual(await pageState(page), typed);
    assert.deepEqual(page.errors, []);
  } finally {
    await browser.close();
  }
});

test('the stored list keeps every unit of its text: CR, NUL, lone surrogates, Cyrillic', async () => {
  const { url } = await serverStarted;
  const text = 'Домик\r\n1;2\u0000\n\ud800;1\n\udfff\n3,5;4\n';
  let browser = await startBrowser(profile);
  let page = await openPage(browser, url);
  await page.evaluate((t) => window.skribel.setListText(t), text);
  await page.evaluate(() => window.skribel.flushList());
  await killed(browser);
  browser = await startBrowser(profile);
  try {
    page = await openPage(browser, url);
    assert.equal(await page.evaluate(() => window.skribel.listText()), text);
  } finally {
    await browser.close();
  }
});
