#!/bin/sh
# upload1.bat: sends one file to the caller on node 1 with YMODEM-G.
#
# The door runs it through the command processor (COMSPEC, or /bin/sh when
# COMSPEC is not set) in the door directory, with a connection the door
# relays to the caller's line as its standard input and output and the full
# name of the file to send as its first argument. Make one for each node: upload2.bat for node 2, and so on
# (this text serves every node).
#
# sb comes with Debian's lrzsz package (apt-get install lrzsz); -k sends
# 1024-byte blocks, and the caller's RIPscrip terminal asks for YMODEM-G.
# Its messages would land on the sysop's screen, so they go nowhere.
exec sb -k -q "$1" 2>/dev/null
