/*
 * Holds the one shared set of window flags, starting at their defaults.
 */
#include "common/app_flags.h"

TAppFlags AppFlags;
