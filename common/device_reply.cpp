/*
 * Defines the one shared reply buffer, empty at start and holding at most 255 bytes.
 */
#include "common/device_reply.h"

ByteString PendingReply;
