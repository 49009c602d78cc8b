// Runs before the game's main(): the data folder /data lives in the browser's IndexedDB, and
// the game starts only once the saved game has been read back from there.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("depthrun-data");
  FS.syncfs(true, function (error) {
    if (error) console.error("depthrun: the saved game could not be read from the browser: " + error);
    removeRunDependency("depthrun-data");
  });
});
