// The list's and the picture's files through the browser's file picker where it has one, and
// through a file input and a download elsewhere.

// The bytes of a list file the user picks; null when the picker is closed without one.
export async function openListFile() {
  if (window.showOpenFilePicker) {
    const [handle] = await window.showOpenFilePicker({
      types: [{ description: 'Списки координат', accept: { 'text/plain': ['.txt'] } }],
    });
    return new Uint8Array(await (await handle.getFile()).arrayBuffer());
  }
  const input = document.getElementById('fileInput');
  input.value = '';
  const picked = new Promise((resolve) => {
    input.onchange = () => resolve(input.files[0] || null);
    input.oncancel = () => resolve(null);
  });
  input.click();
  const file = await picked;
  return file ? new Uint8Array(await file.arrayBuffer()) : null;
}

// Saves bytes under a name the user picks (suggested: name), or downloads them as name.
export async function saveFile(bytes, name, type, description, extension) {
  if (window.showSaveFilePicker) {
    const handle = await window.showSaveFilePicker({
      suggestedName: name,
      types: [{ description, accept: { [type]: [extension] } }],
    });
    const writable = await handle.createWritable();
    await writable.write(bytes);
    await writable.close();
    return;
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  // Chromium names the download after the link only while the link is in the document.
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}
