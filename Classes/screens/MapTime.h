#pragma once
// Times shown on the stage map: "m:ss" or "ss", with hundredths when asked.

// Formats `seconds` into one shared buffer, overwritten by the next call: with a fraction
// "%2d:%02d:%02d" (minutes, seconds, hundredths) or "%02d:%02d" under a minute; without,
// "%2d:%02d" or "%02d". Negative or absurd inputs (a clock moved back, a damaged store) are
// shown as 0 or clamped to a day of minutes, never undefined.
const char* getStringTime(float seconds, bool withFraction);
