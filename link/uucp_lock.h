#pragma once
// UUCP lock files, the convention older serial programs keep instead of (or
// besides) flock: a file LCK..<device name> in the lock folder holding the
// holder's PID as ten ASCII characters and a newline. A lock whose PID is
// gone is stale and may be taken over.
#include <sys/types.h>

#include <string>

// The lock folder: $VANTREL_LOCK_DIR when set, else /var/lock.
std::string LockFolder();

// The lock file that guards device: LCK.. and the base name of the node the
// path leads to (a link's target, so every name of one device shares a
// lock); empty when there is no lock folder to use.
std::string LockFilePath(const std::string& device);

// The live process that holds lockFile, or 0 when it is absent, unreadable,
// stale, or ours.
pid_t LockHolder(const std::string& lockFile);

// Takes the lock for device. Returns the PID of another live holder (then
// nothing is taken), else 0: lockFile is the lock made (empty where the
// folder is not writable: the lock is skipped without a word).
pid_t TakeLock(const std::string& device, std::string& lockFile);

// Removes lockFile if it still names this process; empties it.
void ReleaseLock(std::string& lockFile);
