#pragma once
// Link supervision: notices a serial device whose path has disappeared (an
// unplugged USB-to-serial bridge) and closes the link.

// True when path names an existing entry that is not a directory, following
// symbolic links (a dangling link is missing).
bool DevicePathPresent(const char* path);

// The 500 ms supervision tick: while online, closes the link and reports it
// when PortName is missing.
void Timer4Timer();
