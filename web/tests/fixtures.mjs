// What the browser tests share: the built page served on 127.0.0.1, a browser on a fresh profile,
// skribel-render from the native build, and lists made from a seed.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { decodePng } from './png.mjs';

export const kSite = process.env.SKRIBEL_SITE;
export const kRender = process.env.SKRIBEL_RENDER;
export const kSourceDir = process.env.SKRIBEL_SOURCE_DIR;

export function scratchFolder() {
  const folder = mkdtempSync(join(tmpdir(), 'skribel-web-test-'));
  return { folder, path: (name) => join(folder, name), remove: () => rmSync(folder, { recursive: true, force: true }) };
}

// skribel-render's PNG of the list file at listPath for a drawing area of width x height at ratio,
// with settings.ini's text when given, the decimal separator a comma.
export function renderedPicture(scratch, listPath, { width, height, ratio, settings }) {
  const args = ['--size', `${width}x${height}`, '--scale', String(ratio), '--decimal-separator', ','];
  if (settings) {
    writeFileSync(scratch.path('settings.ini'), settings);
    args.push('--settings', scratch.path('settings.ini'));
  }
  const output = scratch.path('rendered.png');
  try {
    execFileSync(kRender, [...args, listPath, output], { stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (error) {
    if (error.status !== 1) throw error; // 1: a failing line, with the picture as far as it got
  }
  return decodePng(readFileSync(output));
}

// A generator of numbers from a seed (mulberry32), so that every run draws the same lists.
export function seeded(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// A list of `lines` lines of points, circles and pen lifts, with halves, long mantissas and
// exponents, in comma notation.
export function generatedList(seed, lines) {
  const random = seeded(seed);
  const number = () => {
    const kind = random();
    if (kind < 0.4) return String(Math.round((random() - 0.5) * 60));
    if (kind < 0.7) return String(Math.round((random() - 0.5) * 120) / 2).replace('.', ',');
    if (kind < 0.9) {
      // 22 digits, most of them past what a double holds.
      let digits = String(Math.floor(random() * 30));
      digits += ',';
      for (let i = 0; i < 20; ++i) digits += Math.floor(random() * 10);
      return (random() < 0.5 ? '-' : '') + digits;
    }
    return `${Math.round(random() * 40 - 20)}e-1`;
  };
  const out = [];
  for (let i = 0; i < lines; ++i) {
    const kind = random();
    if (kind < 0.08) out.push('');
    else if (kind < 0.2) out.push(`${number()};${number()};${String(Math.round(random() * 16) / 2).replace('.', ',')}`);
    else out.push(`${number()};${number()}`);
  }
  return out.join('\n') + '\n';
}

// Where two RGBA pictures differ: the count and the first pixel.
function pixelDifference(a, b) {
  if (a.width !== b.width || a.height !== b.height) return { size: `${a.width}x${a.height} against ${b.width}x${b.height}` };
  let count = 0;
  let first = null;
  for (let i = 0; i < a.pixels.length; i += 4) {
    if (a.pixels.readUInt32BE(i) !== b.pixels.readUInt32BE(i)) {
      if (!first) first = { x: (i / 4) % a.width, y: Math.floor(i / 4 / a.width) };
      ++count;
    }
  }
  return count === 0 ? null : { count, first };
}

function writePpm(path, { width, height, pixels }) {
  const body = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i) pixels.copy(body, i * 3, i * 4, i * 4 + 3);
  writeFileSync(path, Buffer.concat([Buffer.from(`P6 ${width} ${height} 255\n`), body]));
}

// Fails unless the two pictures are the same pixel for pixel; then both are left as PPM files in
// web-test-failures/ of the current folder, named after the case, for a person to look at.
export function assertSamePixels(actual, expected, name) {
  const difference = pixelDifference(actual, expected);
  if (!difference) return;
  const folder = join(process.cwd(), 'web-test-failures');
  mkdirSync(folder, { recursive: true });
  const file = name.replace(/[^a-z0-9.]+/gi, '-');
  writePpm(join(folder, `${file}-page.ppm`), actual);
  writePpm(join(folder, `${file}-render.ppm`), expected);
  assert.fail(`${name}: the page's picture differs from skribel-render's: ${JSON.stringify(difference)} (see ${folder})`);
}
