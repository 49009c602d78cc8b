// Runs before the game's main(): the data folder /data lives in the browser's IndexedDB, and
// the game starts only once this page may play (web/one-copy.js) and the saved game has been
// read back from there.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("depthrun-data");
  Module.whenPlaying(function () {
    FS.syncfs(true, function (error) {
      if (error) console.error("depthrun: the saved game could not be read from the browser: " + error);
      if (Module.mayWrite()) removeRunDependency("depthrun-data");
    });
  });
});

// After each save the data folder is copied into IndexedDB (SdlPlatform::PersistData), one copy
// at a time: a save during a copy is copied again once that one is done, so the last copy holds
// the last save. afterPersisted(callback) runs the callback once no copy is left to make.
//
// The copy's start (FS.syncfs walks /data and opens the database before it goes asynchronous,
// 1-5 ms on a slow phone) is not made inside the game's frame: it waits for the browser's next
// idle moment (at most COPY_DELAY_MS; where there is no requestIdleCallback, the next task).
// A page being hidden or left starts it at once (flushPersist, from the listeners below), since
// it may never run another task; so does a save made while the page is hidden.
(function () {
  var COPY_DELAY_MS = 250;
  var syncing = false;
  var again = false;
  var asked = false; // a copy is asked for and not started yet
  var waiting = [];
  function sync() {
    syncing = true;
    FS.syncfs(false, function (error) {
      if (error) console.error("depthrun: the saved game could not be kept in the browser: " + error);
      if (again) {
        again = false;
        sync();
        return;
      }
      syncing = false;
      if (asked) return; // the copy asked for meanwhile runs the callbacks
      var callbacks = waiting;
      waiting = [];
      callbacks.forEach(function (callback) { callback(); });
    });
  }
  function startCopy() {
    if (!asked) return;
    asked = false;
    if (syncing) again = true;
    else sync();
  }
  function later(callback) {
    if (typeof requestIdleCallback === "function") requestIdleCallback(callback, { timeout: COPY_DELAY_MS });
    else setTimeout(callback, 0);
  }
  Module.persistData = function () {
    if (!Module.mayWrite()) {
      console.error("depthrun: a save was asked for while the game plays in another tab or window; it is not kept");
      return;
    }
    var pending = asked;
    asked = true;
    if (document.visibilityState === "hidden") startCopy();
    else if (!pending) later(startCopy);
  };
  // Starts a copy that is asked for now: the page may not run another task.
  Module.flushPersist = startCopy;
  Module.afterPersisted = function (callback) {
    if (syncing || asked) waiting.push(callback);
    else callback();
  };
})();

// A hidden page gets no animation frames, and the game hears of a pause (and saves) only in a
// frame: SDL queues the hide as a window event, which would wait until the page is shown again.
// So when the page is hidden or left, one frame runs at once: the game hears the pause, saves
// the store and copies it to IndexedDB. The sound stops with it and comes back when the page
// is shown (or, where the browser asks for one, with the next touch: web/shell.html). A page
// whose game has moved to another tab or window runs no frame.
Module.runFrameNow = function () {
  if (typeof Browser === "undefined" || !Browser.mainLoop.func || !Module.mayWrite()) return false;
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
  channel.port1.onmessage = function () {
    Module.runFrameNow();
    Module.flushPersist();
  };
  var suspendedByHide = false; // the sound ran when the page was hidden
  document.addEventListener("visibilitychange", function () {
    var context = audioContext();
    if (document.visibilityState === "hidden") {
      Module.flushPersist();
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
    Module.flushPersist();
  });
})();
