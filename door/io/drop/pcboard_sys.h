// The PCBoard system files, binary records of 128 bytes of which the first
// is read: the version 14/15 layout "PCBoard.Sys" and the older version 12
// layout "PCBOARD.SYS" with its times in the Microsoft Binary Format.
#pragma once

namespace door {

// The version 14/15 record; the RIPscrip flag of byte 127 counts with ripFlag (PCB15).
void ReadPcboard14(bool ripFlag);
// The version 12 record.
void ReadPcboard12();

}  // namespace door
