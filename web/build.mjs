// Builds the page into a folder that any static host serves as it is: the bundled page, its worker,
// the core module, the static files and a service worker that keeps them all for offline use.
// node build.mjs <folder of skribel-core.js and .wasm> <output folder>
import { build } from 'esbuild';
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const [coreFolder, out] = process.argv.slice(2);
const here = dirname(fileURLToPath(import.meta.url));
mkdirSync(out, { recursive: true });

await build({
  entryPoints: [join(here, 'src/page.js')],
  bundle: true, minify: true, format: 'esm', target: 'chrome100', outfile: join(out, 'page.js'), logLevel: 'warning',
});
await build({
  entryPoints: [join(here, 'src/worker.js')],
  bundle: true, minify: true, format: 'iife', target: 'chrome100', outfile: join(out, 'worker.js'), logLevel: 'warning',
});
for (const name of readdirSync(join(here, 'site'))) copyFileSync(join(here, 'site', name), join(out, name));
copyFileSync(join(here, '../desktop/skribel.svg'), join(out, 'skribel.svg'));
for (const name of ['skribel-core.js', 'skribel-core.wasm']) copyFileSync(join(coreFolder, name), join(out, name));

// The service worker names its cache after the files' contents, so that a new build replaces them.
const files = readdirSync(out).filter((name) => name !== 'sw.js').sort();
const hash = createHash('sha256');
for (const name of files) hash.update(name).update(readFileSync(join(out, name)));
const template = readFileSync(join(here, 'src/sw.js'), 'utf8');
writeFileSync(join(out, 'sw.js'), template
  .replace("'@VERSION@'", JSON.stringify(hash.digest('hex').slice(0, 16)))
  .replace("['@FILES@']", JSON.stringify(['./', ...files])));
