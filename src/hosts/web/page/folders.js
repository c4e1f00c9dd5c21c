'use strict';
// A folder of the user's as the program sees it: its velmora2.cfg and
// ZAZNAMY/ (any case) copied into the module's file system, read-only.
// Entries are {path, data}, data null for a directory; of the record
// directory's subdirectories only their names are taken, which take part in
// the short names.

const VelmoraFolders = (() => {
  const isConfig = (name) => /^velmora2\.cfg$/i.test(name);
  const isRecords = (name) => /^zaznamy$/i.test(name);

  // Puts the entries under `root`; returns whether velmora2.cfg is there.
  function mount(FS, root, entries) {
    const directories = new Set();
    const files = [];
    for (const { path, data } of entries) {
      const parts = path.split('/');
      if (parts.length === 1) {
        if (data !== null && isConfig(path)) files.push({ path, data });
        if (data === null && isRecords(path)) directories.add(path);
        continue;
      }
      if (!isRecords(parts[0])) continue;
      directories.add(parts[0]);
      if (parts.length === 2 && data !== null) files.push({ path, data });
      else directories.add(parts.slice(0, 2).join('/'));
    }
    FS.mkdir(root);
    const byDepth = [...directories].sort((a, b) => a.split('/').length - b.split('/').length);
    for (const name of byDepth) FS.mkdir(`${root}/${name}`);
    for (const { path, data } of files) {
      FS.writeFile(`${root}/${path}`, data);
      FS.chmod(`${root}/${path}`, 0o444);
    }
    for (const name of byDepth.reverse()) FS.chmod(`${root}/${name}`, 0o555);
    return files.some(({ path }) => isConfig(path));
  }

  // Reads only what mount takes, so a large folder costs nothing.
  async function entriesOfHandle(handle, prefix, inRecords, entries) {
    for await (const [name, child] of handle.entries()) {
      const path = prefix + name;
      if (child.kind === 'directory') {
        entries.push({ path, data: null });
        if (!inRecords && isRecords(name)) await entriesOfHandle(child, `${path}/`, true, entries);
      } else if (inRecords || isConfig(name)) {
        entries.push({ path, data: new Uint8Array(await (await child.getFile()).arrayBuffer()) });
      }
    }
    return entries;
  }

  return {
    mount,

    // A folder from the File System Access API's directory picker.
    async ofHandle(handle) {
      return { name: handle.name, entries: await entriesOfHandle(handle, '', false, []) };
    },

    // A folder from the folder input: "chosen/ZAZNAMY/X.TXT", the chosen
    // folder's own name first. An empty folder gives no files, so no name.
    async ofFileList(files) {
      const entries = [];
      let name = '';
      for (const file of files) {
        const [chosen, ...parts] = (file.webkitRelativePath || file.name).split('/');
        name = chosen;
        const path = parts.join('/');
        if ((parts.length === 1 && isConfig(parts[0])) || (parts.length === 2 && isRecords(parts[0]))) {
          entries.push({ path, data: new Uint8Array(await file.arrayBuffer()) });
        } else if (parts.length > 2 && isRecords(parts[0])) {
          entries.push({ path, data: null });  // names a subdirectory only
        }
      }
      return { name, entries };
    },
  };
})();
