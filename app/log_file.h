#pragma once
// The log file: starting, stopping and resuming the log of received text.
#include "common/log_sink.h"
