#pragma once
// The entry points the platform calls to start the game. On the phone the Java renderer calls
// the native initialisation with the surface size once the surface exists, and again whenever
// it had to make a new graphics context; on the desktop the game's main plays that part.
#include "platform/AppDelegate.h"

// Which screen the next launch shows first (the desktop's --debug shows the debug menu); for
// StartScreen::Stage, the stage of the track to play.
void SetStartScreen(AppDelegate::StartScreen screen, int stage = -1);

// The first call sizes the window to the surface, creates the application delegate and
// launches it (false when the launch failed). A later call finds the game running: the runtime
// has already refilled every texture from its kept pixels, so the screens are only told they
// are in front again ("event_come_to_foreground").
bool nativeInit(int width, int height);

// Ends what the launch made: the delegate, then the device with the settings store and the
// counters. Nothing is saved here; every step that changes a setting saved it.
void nativeShutdown();
