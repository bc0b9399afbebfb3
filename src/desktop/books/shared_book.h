// A book shared through an address book on a CardDAV server: File > Connect
// Address Book..., File > Refresh, and the sync on opening and every few
// minutes. The book stays the file every window reads, so all works offline;
// a sync that cannot reach the server changes nothing and what was changed
// here waits for the next one. The password is kept in the desktop's secret
// store, or for this session only when there is none.
#pragma once

#include "desktop/state/program_state.h"

namespace qm {

// How often the open book is synced with its server, after a first sync soon after opening.
inline constexpr int kFirstSyncMilliseconds = 1500;
inline constexpr int kSyncEveryMilliseconds = 5 * 60 * 1000;

// Starts the syncs of a connected book's window: soon, then every few minutes.
void StartSyncing(Program& program);

void ConnectBookCommand(Program& program);

// The sync the user asks for: a password asked when none is kept, and a
// failure said in a message.
void RefreshBookCommand(Program& program);

// The sync on opening and every few minutes: nothing asked, a failure in the
// hint line. Nothing when the book is not connected.
void SyncBookQuietly(Program& program);

}  // namespace qm
