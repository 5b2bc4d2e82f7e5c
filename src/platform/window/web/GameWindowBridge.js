// The frame loop's wait for the browser: the game's loop stays a loop, and between two frames
// the page draws, takes input and runs its timers.
mergeInto(LibraryManager.library, {
  hl_window_next_frame: function () {
    // For the page's figures: when the first frame was shown, and how many since.
    if (typeof window === 'object' && window.hordeline) {
      var page = window.hordeline;
      if (!page.firstFrame) page.firstFrame = performance.now();
      page.frames = (page.frames || 0) + 1;
    }
    return Asyncify.handleSleep(function (wakeUp) {
      if (typeof requestAnimationFrame === 'function' && !document.hidden) requestAnimationFrame(function () { wakeUp(); });
      else setTimeout(wakeUp, 0);
    });
  }
});
