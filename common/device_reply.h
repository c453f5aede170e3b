#pragma once
// Answers the decoders owe the device (the cursor-position report, the
// graphics layer's size). A decoder appends its answer here; the processing
// loop sends it right after the decoder call that produced it, so a decoder
// never waits on the port.
#include "common/byte_string.h"

extern ByteString PendingReply;
