// The application side of the music: loading the song named by the project into the player,
// driving it from the periodic timer on the sound stream's clock, and stopping it at shutdown.
// A missing song disables sound for the whole run; the demo then plays silently.
#pragma once

#include <cstdint>

class Player;

bool soundEnabled();
void setSoundEnabled(bool enabled);

// Loads and renders the song (only when sound is enabled).
void loadSong(const char* fileName);
// Starts the song's periodic timer and the live device, if one is installed (offline, the
// stream is pulled by the soundtrack renderer instead).
void startMusicTimer();
// Stops the device and the timer and destroys the player (only when sound is enabled).
void stopMusic();

// The clock's latency term in milliseconds: what to add to the elapsed time so that the frame
// of demo time T is on screen while the sound of song time T is heard. Notes start on the
// stream at their tick and reach the ear after the device's output delay, so the term is minus
// that delay (minus the General MIDI port's own delay, which is zero). 0 without sound or live
// device.
int musicLatencyMilliseconds();

// The loaded player, or null (for the offline renderer and tests).
Player* musicPlayer();

// Starts `player`'s periodic tick timer on its stream; false when no timer could be started.
bool startTickTimer(Player& player);
