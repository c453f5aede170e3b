#pragma once
// Link supervision: notices a serial device whose path has disappeared (an
// unplugged USB-to-serial bridge) and closes the link; decides the hang-up
// reports the serial port leaves waiting.
#include "link/hang_up_report.h"

// The 500 ms supervision tick: while online, closes the link and reports it
// when PortName is missing; decides a waiting hang-up report.
void Timer4Timer();
