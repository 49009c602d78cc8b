// Tells the game about the screen it plays on, before its main() and whenever it changes:
// - the safe area: env(safe-area-inset-*), read as the padding of a hidden element, in canvas
//   pixels (CSS pixels times devicePixelRatio), so that the game keeps its buttons and texts
//   out of a notch, rounded corners and a home bar (depthrun_set_safe_area);
// - a phone held sideways: a touch screen (pointer: coarse) wider than tall; the game then
//   stands still and asks to be turned upright (depthrun_set_turned). A desktop window keeps
//   its layout whatever its shape;
// - the system's wish for less motion (prefers-reduced-motion), the default of the game's
//   reduced-motion setting; a choice saved in the game wins (depthrun_set_reduced_motion).
// See docs/web.md, "The screen".
(function () {
  var ready = false; // the game's functions may be called (its runtime is up)
  var last = {};

  function query(text) {
    return typeof window.matchMedia === "function" ? window.matchMedia(text) : null;
  }
  var coarse = query("(pointer: coarse)");
  var reducedMotion = query("(prefers-reduced-motion: reduce)");

  // A hidden element whose padding is the safe area's insets.
  var probe = null;
  function insetsProbe() {
    if (probe || !document.body) return probe;
    probe = document.createElement("div");
    probe.id = "safe-area-probe";
    probe.setAttribute("aria-hidden", "true");
    probe.style.cssText = "position: fixed; left: 0; top: 0; width: 0; height: 0; visibility: hidden; pointer-events: none;" +
      "padding: env(safe-area-inset-top, 0px) env(safe-area-inset-right, 0px) env(safe-area-inset-bottom, 0px) env(safe-area-inset-left, 0px);";
    document.body.appendChild(probe);
    // The insets may change with no resize of the page (a browser bar showing, a notch the
    // browser reports late): the probe's padding box then changes size.
    if (typeof ResizeObserver === "function") new ResizeObserver(function () { report(); }).observe(probe, { box: "border-box" });
    return probe;
  }

  function insets() {
    var element = insetsProbe();
    if (!element) return [0, 0, 0, 0];
    var style = getComputedStyle(element);
    var ratio = window.devicePixelRatio || 1;
    return ["paddingTop", "paddingRight", "paddingBottom", "paddingLeft"].map(function (side) {
      return Math.round((parseFloat(style[side]) || 0) * ratio);
    });
  }

  function turned() {
    return !!(coarse && coarse.matches) && window.innerWidth > window.innerHeight;
  }

  // Hands what changed to the game (all of it the first time).
  function report() {
    if (!ready) return;
    var area = insets();
    var areaText = area.join(",");
    if (last.area !== areaText) {
      last.area = areaText;
      Module["_depthrun_set_safe_area"](area[0], area[1], area[2], area[3]);
    }
    var sideways = turned() ? 1 : 0;
    if (last.turned !== sideways) {
      last.turned = sideways;
      Module["_depthrun_set_turned"](sideways);
    }
    var reduced = reducedMotion && reducedMotion.matches ? 1 : 0;
    if (last.reduced !== reduced) {
      last.reduced = reduced;
      Module["_depthrun_set_reduced_motion"](reduced);
    }
  }
  Module.reportScreen = report;

  // After the runtime is up and before main(), which reads the store and lays out the game.
  var previous = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    ready = true;
    report();
    if (previous) previous();
  };

  // The browser settles a turn's new size (and insets) a moment after its events.
  function soon() {
    report();
    requestAnimationFrame(report);
    setTimeout(report, 250);
  }
  window.addEventListener("resize", soon);
  window.addEventListener("orientationchange", soon);
  if (screen.orientation && screen.orientation.addEventListener) screen.orientation.addEventListener("change", soon);
  [coarse, reducedMotion].forEach(function (list) {
    if (!list) return;
    if (list.addEventListener) list.addEventListener("change", soon);
    else if (list.addListener) list.addListener(soon);
  });
})();
