// Web Audio for the web MixerAudioDevice. Browsers start an audio context suspended until a
// user gesture: the first touch, click or key on the page resumes it.
mergeInto(LibraryManager.library, {
  $HlAudio: { context: null, buffers: [], playing: 0 },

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

  hl_audio_playing__deps: ['$HlAudio'],
  hl_audio_playing: function () { return HlAudio.playing; }
});
