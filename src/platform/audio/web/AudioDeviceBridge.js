// Web Audio for the web MixerAudioDevice. Browsers start an audio context suspended until a
// user gesture: the first touch, click or key on the page resumes it.
mergeInto(LibraryManager.library, {
  $HlAudio: { context: null, buffers: [], playing: 0, loops: [] },

  hl_audio_open__deps: ['$HlAudio'],
  hl_audio_open: function () {
    var Ctx = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Ctx) return 0;
    if (!HlAudio.context) {
      HlAudio.context = new Ctx();
      var unlock = function () {
        if (HlAudio.context.state !== 'running') HlAudio.context.resume();
      };
      ['touchstart', 'touchend', 'mousedown', 'keydown', 'pointerdown'].forEach(function (name) {
        globalThis.addEventListener(name, unlock, { capture: true, passive: true });
      });
    }
    return 1;
  },

  hl_audio_clip__deps: ['$HlAudio'],
  hl_audio_clip: function (samples, frames, channels, rate) {
    var ctx = HlAudio.context, buffer = ctx.createBuffer(channels, frames, rate);
    for (var c = 0; c < channels; ++c) {
      var data = buffer.getChannelData(c);
      for (var i = 0; i < frames; ++i) data[i] = HEAP16[(samples >> 1) + i * channels + c] / 32768;
    }
    HlAudio.buffers.push(buffer);
    return HlAudio.buffers.length - 1;
  },

  hl_audio_play__deps: ['$HlAudio'],
  hl_audio_play: function (clip, volume) {
    var ctx = HlAudio.context;
    if (ctx.state !== 'running') return;  // not yet unlocked: nobody could hear it
    var source = ctx.createBufferSource(), gain = ctx.createGain();
    source.buffer = HlAudio.buffers[clip];
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(ctx.destination);
    ++HlAudio.playing;
    source.onended = function () { --HlAudio.playing; };
    source.start();
  },

  // A loop is a looping buffer source through its gain. Web Audio cannot pause a source: a
  // paused loop remembers where it was and a new source starts from there. One started before
  // the page is unlocked waits in the suspended context and is heard from the first touch.
  $hlAudioLoopFrom__deps: ['$HlAudio'],
  $hlAudioLoopFrom: function (loop, offset) {
    var ctx = HlAudio.context, source = ctx.createBufferSource();
    source.buffer = loop.buffer;
    source.loop = true;
    source.connect(loop.gain);
    source.start(0, offset);
    loop.source = source;
    loop.offset = offset;
    loop.startedAt = ctx.currentTime;
  },

  hl_audio_loop__deps: ['$HlAudio', '$hlAudioLoopFrom'],
  hl_audio_loop: function (clip, volume) {
    var ctx = HlAudio.context, gain = ctx.createGain();
    gain.gain.value = volume;
    gain.connect(ctx.destination);
    var loop = { buffer: HlAudio.buffers[clip], gain: gain, source: null, offset: 0, startedAt: 0 };
    hlAudioLoopFrom(loop, 0);
    HlAudio.loops.push(loop);
    return HlAudio.loops.length - 1;
  },

  hl_audio_loop_stop__deps: ['$HlAudio'],
  hl_audio_loop_stop: function (id) {
    var loop = HlAudio.loops[id];
    if (!loop) return;
    if (loop.source) loop.source.stop();
    loop.gain.disconnect();
    HlAudio.loops[id] = null;
  },

  hl_audio_loop_pause__deps: ['$HlAudio', '$hlAudioLoopFrom'],
  hl_audio_loop_pause: function (id, paused) {
    var loop = HlAudio.loops[id];
    if (!loop || (paused ? !loop.source : !!loop.source)) return;  // already so
    if (paused) {
      var played = HlAudio.context.currentTime - loop.startedAt;
      loop.offset = (loop.offset + played) % loop.buffer.duration;
      loop.source.stop();
      loop.source = null;
    } else {
      hlAudioLoopFrom(loop, loop.offset);
    }
  },

  hl_audio_playing__deps: ['$HlAudio'],
  hl_audio_playing: function () { return HlAudio.playing; }
});
