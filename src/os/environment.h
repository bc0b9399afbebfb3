// The process environment and the working folder.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qm::platform {

using EnvironmentList = std::vector<std::pair<std::string, std::string>>;

// The process environment in its stored order. "ALLUSERSPROFILE" and "TEMP",
// which the program reads, are appended when the system does not define them
// (an empty "ALLUSERSPROFILE" counts as undefined):
// "ALLUSERSPROFILE" as $XDG_DATA_HOME, else $HOME/.local/share; "TEMP" as
// $TMPDIR, else /tmp.
EnvironmentList ProcessEnvironment();

// Creates the folders of the values ProcessEnvironment supplies itself (a
// fresh account may lack ~/.local/share). Called once when the platform starts.
void PrepareSuppliedFolders();

// Keeps buffers of up to a few megabytes on the process's heap, to be used
// again, rather than mapped afresh and given back each time: a printed page's
// compression takes a quarter of a megabyte that the system would otherwise
// clear again for every page. Called once by the printing system.
void KeepLargeBuffersOnHeap();

// The current working folder, without a trailing separator; empty on failure.
std::string CurrentFolder();

// The user's pictures folder ($XDG_PICTURES_DIR, else ~/Pictures when it
// exists, else the home folder), with a trailing separator.
std::string PicturesFolder();

// The folder of the delivered files of an installed program (envelope.dat,
// NoImage.bmp, README.txt, guide.html), found from the running program's own
// place, so a moved installation still finds them; with a trailing separator.
std::string InstalledDataFolder();

}  // namespace qm::platform
