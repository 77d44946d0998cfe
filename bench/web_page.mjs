// The web edition's speed beside the native program's, in one run: the page's first picture after
// its load, a list of a million lines from its text to the canvas, and an edit's redraw at 100,000
// lines, each the median of RUNS runs in headless chromium; skribel-render on the same million
// lines for the side by side. No times are judged here: the figures are for a person to compare.
//   node bench/web_page.mjs SITE_FOLDER SKRIBEL_RENDER
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { serve } from '../web/tests/server.mjs';
import { freshProfile, openPage, removeProfile, startBrowser } from '../web/tests/browser.mjs';
import { generatedList, scratchFolder } from '../web/tests/fixtures.mjs';

const [site, render] = process.argv.slice(2);
const runs = Number(process.env.RUNS || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const million = generatedList(7, 1000000);
const hundredThousand = generatedList(8, 100000);
const server = await serve(site);
const scratch = scratchFolder();
const figures = { firstPicture: [], millionToCanvas: [], editRedraw100k: [], nativeMillion: [] };
try {
  for (let run = 0; run < runs; ++run) {
    const profile = freshProfile();
    const browser = await startBrowser(profile);
    try {
      const page = await openPage(browser, server.url);
      figures.firstPicture.push(await page.evaluate(() => window.skribel.firstPictureMs));
      figures.millionToCanvas.push(await page.evaluate(async (text) => {
        const start = performance.now();
        window.skribel.setListText(text);
        await window.skribel.draw();
        return performance.now() - start;
      }, million));
      await page.evaluate(async (text) => {
        window.skribel.setListText(text);
        await window.skribel.draw();
        window.skribel.setCursor(50000, 0);
      }, hundredThousand);
      await page.keyboard.type('1');
      figures.editRedraw100k.push(await page.evaluate(async () => {
        await window.skribel.idle();
        const start = performance.now();
        await window.skribel.draw();
        return performance.now() - start;
      }));
    } finally {
      await browser.close();
      removeProfile(profile);
    }
    writeFileSync(scratch.path('million.txt'), million);
    const start = process.hrtime.bigint();
    execFileSync(render, ['--decimal-separator', ',', scratch.path('million.txt'), scratch.path('million.png')]);
    figures.nativeMillion.push(Number(process.hrtime.bigint() - start) / 1e6);
  }
} finally {
  await server.close();
  scratch.remove();
}
for (const [name, values] of Object.entries(figures))
  console.log(`${name.padEnd(16)} median ${median(values).toFixed(0).padStart(6)} ms   runs ${values.map((v) => v.toFixed(0)).join(' ')}`);
console.log(`million lines, page / skribel-render: ${(median(figures.millionToCanvas) / median(figures.nativeMillion)).toFixed(2)}`);
