// One copy of the game plays per site: the page that holds the Web Lock "depthrun-play" runs
// the game and is the only one that writes the saved game. Another page (a second tab, or the
// installed app beside a tab) says that the game is open elsewhere and offers to play here
// instead. Taking over asks the holder, over a BroadcastChannel of the same name, to let go: the
// holder ends its game (which saves the store, as every end does), waits until the store has
// reached IndexedDB, and only then releases the lock. The new page loads the store only once it
// holds the lock, so it starts from everything the first copy had. The old page then says that
// the game moved, and can take it back the same way. Where the browser has no Web Locks (or no
// BroadcastChannel), every page plays as before. See docs/web.md, "One copy plays".
(function () {
  var LOCK = "depthrun-play";
  var TAKE_OVER_ON_LOAD = "depthrun-take-over"; // sessionStorage: the reload that takes the game back
  var TEXTS = {
    en: {
      elsewhere: "Depth Run is open in another tab or window.",
      waiting: "Waiting for the other tab or window to save and let go…",
      moved: "Depth Run moved to another tab or window.",
      playHere: "Play here instead"
    },
    // A zero-width space (\u200b) marks where a line may break: Japanese lines break only there
    // (word-break: keep-all), not inside a word.
    ja: {
      elsewhere: "Depth Run は\u200b別の\u200bタブか\u200bウィンドウで\u200b開いています。",
      waiting: "別の\u200bタブか\u200bウィンドウが\u200b保存して\u200b手放すのを\u200b待っています…",
      moved: "Depth Run は\u200b別の\u200bタブか\u200bウィンドウに\u200b移りました。",
      playHere: "ここでプレイする"
    }
  };

  var supported = !!(navigator.locks && navigator.locks.request && typeof BroadcastChannel === "function");
  // "starting" (not yet asked), "elsewhere" (another page plays), "waiting" (asked to take over),
  // "playing" (holds the lock), "handing-over" (asked to let go, saving), "moved" (let go).
  var state = "starting";
  var channel = supported ? new BroadcastChannel(LOCK) : null;
  var letGo = null; // releases the lock
  var stopWaiting = null; // withdraws a queued request for the lock
  var startGame = null;

  // The page's language, as the game picks its own: ?lang=, else the browser's first language.
  function language() {
    var query = new URLSearchParams(window.location.search).get("lang");
    var preferred = query || (navigator.languages && navigator.languages[0]) || navigator.language || "";
    return /^ja\b/i.test(preferred) ? "ja" : "en";
  }

  // The notice over the page: what is going on and, but while waiting, the button.
  function showNotice(what) {
    var lang = language();
    var texts = TEXTS[lang];
    var notice = document.getElementById("elsewhere");
    if (!notice) return;
    notice.lang = lang;
    document.getElementById("elsewhere-text").textContent = texts[what];
    var button = document.getElementById("play-here");
    button.textContent = texts.playHere;
    button.hidden = what === "waiting";
    notice.hidden = false;
    var status = document.getElementById("status");
    if (status) status.hidden = true;
  }

  function hideNotice() {
    var notice = document.getElementById("elsewhere");
    if (notice) notice.hidden = true;
    var status = document.getElementById("status");
    if (status) status.hidden = false;
  }

  function hold() {
    state = "playing";
    stopWaiting = null;
    hideNotice();
    channel.postMessage({ type: "playing" });
    var start = startGame;
    startGame = null;
    if (start) start();
    return new Promise(function (release) { letGo = release; });
  }

  // Plays if no other page holds the lock. A page that is being reloaded may still hold it for
  // a moment after its new document starts, so an answer "held" waits up to GRACE_MS in the
  // queue before the notice shows.
  var GRACE_MS = 1000;
  function tryToPlay() {
    navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
      if (lock) return hold();
      if (typeof AbortController !== "function") {
        state = "elsewhere";
        showNotice("elsewhere");
        return undefined;
      }
      var abort = new AbortController();
      var timer = setTimeout(function () { abort.abort(); }, GRACE_MS);
      navigator.locks.request(LOCK, { signal: abort.signal }, function () {
        clearTimeout(timer);
        return hold();
      }).catch(function () {
        if (state !== "starting") return;
        state = "elsewhere";
        showNotice("elsewhere");
      });
      return undefined;
    });
  }

  // Queues for the lock and asks the holder to let go; a page that gets the lock first sends
  // this one back to the notice.
  function takeOver() {
    state = "waiting";
    showNotice("waiting");
    var abort = typeof AbortController === "function" ? new AbortController() : null;
    stopWaiting = abort ? function () { abort.abort(); } : null;
    navigator.locks.request(LOCK, abort ? { signal: abort.signal } : {}, hold).catch(function (error) {
      if (state !== "waiting") return;
      if (!error || error.name !== "AbortError") console.error("depthrun: the game cannot be taken over: " + error);
      state = "elsewhere";
      showNotice("elsewhere");
    });
    askToLetGo();
  }

  // The request goes out again every ASK_AGAIN_MS while this page waits: a holder that was
  // paused when it was sent (a debugger, a busy or frozen page) may not have heard it. A holder
  // that is already letting go ignores the repeats.
  var ASK_AGAIN_MS = 2000;
  function askToLetGo() {
    if (state !== "waiting") return;
    channel.postMessage({ type: "take-over" });
    setTimeout(askToLetGo, ASK_AGAIN_MS);
  }

  function gameRunning() {
    return typeof Browser !== "undefined" && !!Browser.mainLoop.func;
  }

  // Ends this page's game (its last frame saves the store), waits until the store is in
  // IndexedDB, then lets go of the lock. A game that is still starting is let start first:
  // its store is read by then, and the end saves it whole.
  function handOver() {
    if (!gameRunning() && !Module["calledRun"] && !ABORT) {
      setTimeout(handOver, 50);
      return;
    }
    if (gameRunning()) {
      Module["_depthrun_hand_over"]();
      Module.runFrameNow();
    }
    Module.afterPersisted(function () {
      state = "moved";
      if (letGo) letGo();
      letGo = null;
      showNotice("moved");
    });
  }

  if (channel) {
    channel.onmessage = function (event) {
      var type = event.data && event.data.type;
      if (type === "take-over" && state === "playing") {
        state = "handing-over";
        handOver();
      } else if (type === "playing" && state === "waiting" && stopWaiting) {
        stopWaiting();
      }
    };
  }

  // The button: a page that never played takes over here; a page whose game moved away is
  // reloaded first (its game has ended) and takes over as it starts.
  var button = document.getElementById("play-here");
  if (button) {
    button.addEventListener("click", function () {
      if (state === "elsewhere") {
        takeOver();
      } else if (state === "moved") {
        sessionStorage.setItem(TAKE_OVER_ON_LOAD, "1");
        window.location.reload();
      }
    });
  }

  // Calls `start` once this page may play: at once where there are no Web Locks, else once
  // it holds the lock.
  Module.whenPlaying = function (start) {
    if (!supported) {
      start();
      return;
    }
    startGame = start;
    var takingBack = sessionStorage.getItem(TAKE_OVER_ON_LOAD) === "1";
    sessionStorage.removeItem(TAKE_OVER_ON_LOAD);
    if (takingBack) takeOver();
    else tryToPlay();
  };

  // True while this page may write the saved game: it holds the lock (or is saving on its way
  // out), or the browser has no Web Locks.
  Module.mayWrite = function () {
    return !supported || state === "playing" || state === "handing-over";
  };
})();
