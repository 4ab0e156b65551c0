// The page's side of the browser layer (web_library.js): what C++ asks of the page's script.
#pragma once

extern "C" {
// Copies the in-memory file system's saves to the browser's persistent storage (asynchronous;
// calls made while a copy runs are merged into one more copy).
void velmora_web_sync_store();
// Prints the closing console line of a script run once the saves are in storage.
void velmora_web_script_done(const char* name, int status);
// Opens `url` in a new tab with no link back to this page.
int velmora_web_open_url(const char* url);
// Shows a line of text over the game (the storage notice, a fatal error).
void velmora_web_notice(const char* text, int fatal);
// True when the page's storage could not be used and saves live in memory only.
int velmora_web_storage_failed();
// Frames of sound the page has queued and not yet played; -1 without a running sound context.
int velmora_web_audio_queued();
int velmora_web_audio_rate();
// Hands `frames` stereo frames (interleaved floats) to the page's sound.
void velmora_web_audio_push(const float* samples, int frames);
// Vibrates the device for `ms` milliseconds (navigator.vibrate); 0 where the browser cannot.
int velmora_web_vibrate(int ms);
// Milliseconds since the page started to load (performance.now()).
double velmora_web_page_ms();
}
