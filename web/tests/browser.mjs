// Debian's chromium, headless, driven by puppeteer-core: a fresh profile for each browser unless a
// test hands one on (to start the browser again on the same storage), and nothing that reaches the
// network.
import puppeteer from 'puppeteer-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const kChromium = process.env.CHROMIUM || '/usr/bin/chromium';

export function freshProfile() {
  return mkdtempSync(join(tmpdir(), 'skribel-web-profile-'));
}

export function removeProfile(profile) {
  rmSync(profile, { recursive: true, force: true });
}

export async function startBrowser(profile) {
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--font-render-hinting=none', '--lang=ru-RU', '--accept-lang=ru-RU,ru'];
  // chromium refuses to run as root with its sandbox on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  // A Russian pupil's browser: its language gives the page the decimal comma; UTF-8 file names.
  const env = { ...process.env, LANG: 'C.UTF-8', LANGUAGE: 'ru' };
  return puppeteer.launch({ executablePath: kChromium, headless: true, userDataDir: profile, args, env, pipe: true });
}

// A page of the page at url, its viewport the window's client area of the given size at `ratio`,
// once the first picture is drawn; withoutFilePickers: as in a browser without the file pickers.
export async function openPage(browser, url, { width = 1073, height = 784, ratio = 1, withoutFilePickers = false } = {}) {
  const page = await browser.newPage();
  if (withoutFilePickers) {
    await page.evaluateOnNewDocument(() => {
      window.showOpenFilePicker = undefined;
      window.showSaveFilePicker = undefined;
    });
  }
  await page.setViewport({ width, height, deviceScaleFactor: ratio });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.errors = errors;
  await page.goto(url);
  try {
    await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
  } catch (error) {
    throw new Error(`the page did not start: ${errors.map(String).join('; ')}`, { cause: error });
  }
  return page;
}

// The canvas's device pixels as RGBA bytes, with its size.
export async function canvasPixels(page) {
  const { width, height, data } = await page.evaluate(async () => {
    await window.skribel.idle();
    const canvas = document.getElementById('picture');
    const image = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let binary = '';
    for (let i = 0; i < image.data.length; i += 65536)
      binary += String.fromCharCode.apply(null, image.data.subarray(i, i + 65536));
    return { width: canvas.width, height: canvas.height, data: btoa(binary) };
  });
  return { width, height, pixels: Buffer.from(data, 'base64') };
}
