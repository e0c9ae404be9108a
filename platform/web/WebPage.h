#pragma once

#include <cstdint>

// What the page's script does for the game (platform/web/WebPage.js). Coordinates are
// canvas pixels, origin top-left, y down; colours 0..1.
extern "C" {
// Drawing: a frame is areas, each cleared and then drawn into, clipped to the area.
void tw_frame_begin(int width, int height);
void tw_area_begin(int x, int y, int w, int h);
void tw_draw_picture(int sprite, float x, float y, float w, float h, float angle, int flipX, int flipY, float r,
                     float g, float b, float a, int grey, float fill, int preserveAspect, int clipX, int clipY, int clipW, int clipH);
void tw_draw_label(const char* text, float x, float y, float w, float h, float angle, float r, float g, float b,
                   float a, int pixels, int alignment, int bold, int wrap, int clipX, int clipY, int clipW, int clipH);
void tw_area_end();
// Pictures or the font not loaded yet: the page calls tw_redraw once they are.
void tw_frame_end();
// The file name of sprite `id`, told once before it is first drawn.
void tw_sprite_name(int id, const char* name);

// Sound.
int tw_audio_allowed();
void tw_audio_add_clip(const char* name, const std::int16_t* samples, int count, int sampleRate);
void tw_audio_play_music(const char* name, int loop, float volume);
void tw_audio_stop_music();
void tw_audio_play_effect(const char* name, float volume);
void tw_audio_set_paused(int paused);

// Services.
void tw_open_url(const char* url);
void tw_share(const char* text, const char* subject, const char* title);
// Browser storage: files of a folder, kept under the folder's name.
void tw_storage_restore(const char* folder);
void tw_storage_keep(const char* folder);
}

extern "C" {
// The game's log in the page's console: 0 info, 1 warning, 2 error.
void tw_log(int level, const char* line);
// Starts the page's animation frames, which call tw_animation_frame.
void tw_start_frames();
// The game quits: the page goes back to where the player came from.
void tw_quit();
}
