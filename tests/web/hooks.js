// Test hooks, run in the page before its own scripts. The game's canvas is
// read the moment a frame has been presented, before the browser takes it
// over (a WebGL canvas is cleared once shown): when the game saves a
// screenshot, in the same call as its line of output, and when it waits for
// the next animation frame, at the end of each frame.
(function() {
  var hooks = window.__quibb = {
    frames: 0,         // animation frames the game waited for
    firstFrame: null,  // performance.now() when the first frame was shown
    lastFrame: null,   // and the last
    shots: [],         // {name, canvas}: a copy of what was shown at each screenshot
    probes: [],        // {points, resolve}: pixels wanted from the next frame
  };

  function copyCanvas() {
    var canvas = document.getElementById("canvas");
    var copy = document.createElement("canvas");
    copy.width = canvas.width;
    copy.height = canvas.height;
    copy.getContext("2d", {willReadFrequently: true}).drawImage(canvas, 0, 0);
    return copy;
  }

  var requestFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = function(callback) {
    hooks.frames++;
    hooks.lastFrame = performance.now();
    if (hooks.firstFrame === null)
      hooks.firstFrame = hooks.lastFrame;
    if (hooks.probes.length) {
      var context = copyCanvas().getContext("2d");
      hooks.probes.splice(0).forEach(function(probe) {
        probe.resolve(probe.points.map(function(point) {
          return Array.from(context.getImageData(point[0], point[1], 1, 1).data.slice(0, 3));
        }));
      });
    }
    return requestFrame(callback);
  };

  // [[r, g, b], ...] of the points [[x, y], ...] in the next frame shown.
  hooks.probe = function(points) {
    return new Promise(function(resolve) { hooks.probes.push({points: points, resolve: resolve}); });
  };

  var log = console.log.bind(console);
  console.log = function(text) {
    var saved = /^Screenshot: saved (.*)$/.exec(String(text));
    if (saved)
      hooks.shots.push({name: saved[1], canvas: copyCanvas()});
    return log.apply(null, arguments);
  };

  // The RGBA bytes of a screenshot's copy, in base64.
  hooks.shotPixels = function(index) {
    var canvas = hooks.shots[index].canvas;
    var bytes = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    var text = "";
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  };
})();
