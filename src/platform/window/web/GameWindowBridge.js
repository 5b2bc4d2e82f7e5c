// The frame loop's wait for the browser: the game's loop stays a loop, and between two frames
// the page draws, takes input and runs its timers.
mergeInto(LibraryManager.library, {
  hl_window_next_frame: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      if (typeof requestAnimationFrame === 'function' && !document.hidden) requestAnimationFrame(function () { wakeUp(); });
      else setTimeout(wakeUp, 0);
    });
  }
});
