/*
 * Defines the one AppFlags record the program shares, with default values.
 */
#include "app/app_flags.h"

TAppFlags AppFlags;
