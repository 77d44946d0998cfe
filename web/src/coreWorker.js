// The page's side of the worker: each call is a message with an id, answered in order.
export class CoreWorker {
  constructor(worker) {
    this.worker = worker;
    this.nextId = 0;
    this.waiting = new Map();
    this.last = Promise.resolve();
    worker.onmessage = ({ data }) => {
      const { resolve, reject } = this.waiting.get(data.id);
      this.waiting.delete(data.id);
      if (data.error !== undefined) reject(new Error(data.error));
      else resolve(data);
    };
  }

  // Sends `type` with `data`; resolves with the worker's answer.
  call(type, data = {}, transfer = []) {
    const id = this.nextId++;
    const answered = new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
    this.worker.postMessage({ ...data, id, type }, transfer);
    this.last = answered.catch(() => {});
    return answered;
  }

  // Resolves once every call sent so far is answered.
  idle() {
    return this.last;
  }
}
