// Files a RIPscrip terminal lacks are sent to it before they are shown or
// played: icons, pictures and sounds. Every use asks the terminal again
// whether it holds the door's copy (same size and date); nothing is
// remembered between deliveries. A file missing from the door's directory
// is not offered at all; the sysop reads why on the local console.
#pragma once

#include <string>
#include <string_view>

namespace door {

// Makes sure the terminal holds the icon; the caller then loads it.
void DeliverIcon(std::string_view name);
// Shows the picture in the area (x0,y0)-(x1,y1), sending it first when the
// terminal lacks it (version-2 terminals).
void DeliverPicture(int x0, int y0, int x1, int y1, std::string_view name);
// Delivers a sound file when the terminal lacks it, and plays it when asked.
void DeliverSound(std::string_view name, bool play);

// The sounds a version-2 terminal gets at entry: "comcodes.wav" played,
// the arrival and departure sounds only delivered.
void DeliverEntrySounds();

// The sysop's photo for the farewell: the first 8 characters of SysopLast
// (trailing blanks removed) + ".jpg" when that file can be opened, else
// "NONE.jpg".
std::string SysopPhotoName();

}  // namespace door
