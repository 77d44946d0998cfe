// The page's two files in the browser's storage (IndexedDB): "koord.txt" as the list box's text and
// "settings.ini" as its bytes. Each write is a transaction of its own that IndexedDB commits to disk
// before it reports success, so a killed browser keeps the last completed write.
const kDatabase = 'skribel';
const kFiles = 'files';

let opened;

function database() {
  if (!opened) {
    opened = new Promise((resolve, reject) => {
      const request = indexedDB.open(kDatabase, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(kFiles);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }
  return opened;
}

export async function readFile(name) {
  const db = await database();
  return new Promise((resolve, reject) => {
    const request = db.transaction(kFiles, 'readonly').objectStore(kFiles).get(name);
    request.onsuccess = () => resolve(request.result ?? null);
    request.onerror = () => reject(request.error);
  });
}

export async function writeFile(name, contents) {
  const db = await database();
  return new Promise((resolve, reject) => {
    // Strict durability: the write is on disk when it completes, not only in the browser's memory.
    const transaction = db.transaction(kFiles, 'readwrite', { durability: 'strict' });
    transaction.objectStore(kFiles).put(contents, name);
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error);
  });
}

// Writes `name` with what contents() gives, at most one write at a time and none while nothing
// changed: schedule() after each change, flush() when the page goes away.
export class KeptFile {
  constructor(name, contents, delayMs) {
    this.name = name;
    this.contents = contents;
    this.delayMs = delayMs;
    this.timer = null;
    this.dirty = false;
    this.writing = null;
  }

  schedule() {
    this.dirty = true;
    if (this.timer === null) this.timer = setTimeout(() => this.flush(), this.delayMs);
  }

  async flush() {
    clearTimeout(this.timer);
    this.timer = null;
    if (this.writing) await this.writing;
    if (!this.dirty) return;
    this.dirty = false;
    this.writing = writeFile(this.name, this.contents()).finally(() => {
      this.writing = null;
    });
    await this.writing;
  }
}
