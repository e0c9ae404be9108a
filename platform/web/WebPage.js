// The game's calls into its page (see WebPage.h). The page's script (page/game.js)
// sets Module.page before the module starts; everything here only forwards to it.
mergeInto(LibraryManager.library, {
  tw_frame_begin: function (width, height) { Module.page.frameBegin(width, height); },
  tw_area_begin: function (x, y, w, h) { Module.page.areaBegin(x, y, w, h); },
  tw_draw_picture: function (sprite, x, y, w, h, angle, flipX, flipY, r, g, b, a, grey, fill, preserve,
                             clipX, clipY, clipW, clipH) {
    Module.page.picture(sprite, x, y, w, h, angle, flipX, flipY, r, g, b, a, grey, fill, preserve,
                        clipX, clipY, clipW, clipH);
  },
  tw_draw_label: function (text, x, y, w, h, angle, r, g, b, a, pixels, alignment, bold, wrap,
                           clipX, clipY, clipW, clipH) {
    Module.page.label(UTF8ToString(text), x, y, w, h, angle, r, g, b, a, pixels, alignment, bold, wrap,
                      clipX, clipY, clipW, clipH);
  },
  tw_area_end: function () { Module.page.areaEnd(); },
  tw_frame_end: function () { Module.page.frameEnd(); },
  tw_sprite_name: function (id, name) { Module.page.spriteName(id, UTF8ToString(name)); },

  tw_audio_allowed: function () { return Module.page.sound.allowed() ? 1 : 0; },
  tw_audio_add_clip: function (name, samples, count, sampleRate) {
    Module.page.sound.addClip(UTF8ToString(name), HEAP16.subarray(samples >> 1, (samples >> 1) + count), sampleRate);
  },
  tw_audio_play_music: function (name, loop, volume) { Module.page.sound.playMusic(UTF8ToString(name), loop, volume); },
  tw_audio_stop_music: function () { Module.page.sound.stopMusic(); },
  tw_audio_play_effect: function (name, volume) { Module.page.sound.playEffect(UTF8ToString(name), volume); },
  tw_audio_set_paused: function (paused) { Module.page.sound.setPaused(paused !== 0); },

  tw_open_url: function (url) { Module.page.openUrl(UTF8ToString(url)); },
  tw_share: function (text, subject, title) {
    Module.page.share(UTF8ToString(text), UTF8ToString(subject), UTF8ToString(title));
  },
  tw_storage_restore__deps: ['$FS'],
  tw_storage_restore: function (folder) { Module.page.storage.restore(FS, UTF8ToString(folder)); },
  tw_storage_keep__deps: ['$FS'],
  tw_storage_keep: function (folder) { Module.page.storage.keep(FS, UTF8ToString(folder)); },

  tw_log: function (level, line) { Module.page.log(level, UTF8ToString(line)); },
  tw_start_frames: function () { Module.page.startFrames(); },
  tw_quit: function () { Module.page.quit(); },
});
