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

// A hidden page gets no animation frames, and the game hears of a pause (and saves) only in a
// frame: SDL queues the hide as a window event, which would wait until the page is shown again.
// So when the page is hidden or left, one frame runs at once: the game hears the pause, saves
// the store and copies it to IndexedDB. The sound stops with it and comes back when the page
// is shown (or, where the browser asks for one, with the next touch: web/shell.html).
Module.runFrameNow = function () {
  if (typeof Browser === "undefined" || !Browser.mainLoop.func) return false;
  Browser.mainLoop.runIter(Browser.mainLoop.func);
  return true;
};
(function () {
  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  // SDL's own listener runs after this one (it is added when the game opens its window), so
  // the frame runs in a task of its own, once SDL has queued the hide. A page being left runs
  // it at once: there is no later task.
  var channel = new MessageChannel();
  channel.port1.onmessage = function () { Module.runFrameNow(); };
  var suspendedByHide = false; // the sound ran when the page was hidden
  document.addEventListener("visibilitychange", function () {
    var context = audioContext();
    if (document.visibilityState === "hidden") {
      channel.port2.postMessage(null);
      if (context && context.state === "running") {
        suspendedByHide = true;
        context.suspend();
      }
    } else if (context && suspendedByHide) {
      suspendedByHide = false;
      context.resume();
    }
  });
  window.addEventListener("pagehide", function () {
    Module.runFrameNow();
  });
})();
